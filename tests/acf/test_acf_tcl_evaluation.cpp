// Tests of the Tcl evaluation of scripts and include files through a real
// Tcl 8.6 interpreter with the project command package: the assignments an
// include file sets (transient, carrying its path), the exact commands
// around a run, nesting and recursion, errors and missing, unreadable or
// too long files, names and paths that must stay one word, and the files
// whose script assignments run nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "acf_assignment.h"
#include "acf_manager_conversion.h"
#include "acf_manager_storage_real.h"
#include "acf_no_project.h"
#include "acf_revision_manager.h"
#include "basicutil.h"
#include "diagpost.h"
#include "projectpkg.h"
#include "scriptbind.h"
#include "vx_test_support.h"

namespace {

using RM = ACF_REVISION_MANAGER;
using WORDS = std::vector<std::string>;

// The data files are copied from here into a temporary directory before they run, so the expected
// paths are built from dir and not from this one.
const std::string k_data = std::string(VX_TEST_DATA_DIR) + "/acf/tcl";

// Reads a global of the interpreter, or with index an element of a global array. The marker for a
// missing variable keeps "not set" apart from "set to an empty text", which many of the tests rely
// on to show that a script did not run.
std::string tcl_var(Tcl_Interp* interp, const char* name, const char* index = nullptr) {
    const char* v = Tcl_GetVar2(interp, name, index, TCL_GLOBAL_ONLY);
    return v ? v : "<unset>";
}

// Looks the name up as it stands now: a command that has been renamed is not found under its old
// name, so this also shows whether a run has put the project commands back.
bool command_exists(Tcl_Interp* interp, const char* name) {
    Tcl_CmdInfo info;
    return Tcl_GetCommandInfo(interp, name, &info) != 0;
}

// Gives a test its own directory of scripts, an interpreter and an open, write-locked revision
// rev_a. Tests may close and reopen the storage; the interpreter and its variables stay the same
// across that, while the command log starts anew with each open.
class AcfTclEvaluation : public ::testing::Test {
protected:
    void SetUp() override {
        acftest::setup_without_project();
        // The interpreter has to exist before open: a storage built without one leaves its Tcl
        // flag clear and runs no scripts, as AcfTclWithoutInterpreter checks.
        interp = ktcl_create_interpreter();
        ASSERT_NE(interp, nullptr);
        dir = vxtest::make_temp_dir("acf_tcl");
        ASSERT_FALSE(dir.empty());
        // The files lie side by side because the scripts name one another and build paths from
        // their own directory. The design files they list, such as core.v, are not copied: the
        // tests compare names and do not open them.
        for (const char* f : {"ip_core.vnp", "pins.sip", "outer_script.tcl", "self_naming.vnp", "tcl_error.tcl",
                              "marks_run.tcl"})
            copy(f);
        open("rev_a");
    }
    void TearDown() override {
        close();
        // Checked after every test of the fixture, so a run that leaves project_open renamed fails
        // the test that caused it and not a later one.
        EXPECT_TRUE(command_exists(interp, "project_open"));
    }
    // Builds the storage, puts a manager over it and takes the write lock. An ASSERT that fails in
    // here returns from this function alone; the calling test goes on.
    void open(const std::string& revision) {
        storage = new ACF_MANAGER_STORAGE_REAL((dir + "/chip_top.vpf").c_str(), revision.c_str(), nullptr, true);
        manager = new RM(storage);
        ASSERT_TRUE(storage->write_lock(true));
        // Cleared last, so that nothing recorded while opening counts. Indexes into the log then
        // start at the first command of a run: 0 enables transient mode, 1 is set_vsf_mode -start,
        // 2 is the first command of the script.
        prj_clear_command_log();
    }
    // Checks what must hold between runs before it frees anything: consistent storage, no file
    // still marked as being read, and transient mode off again. This covers runs that failed or
    // were refused as well.
    void close() {
        // A null storage means closed. TearDown can therefore call this after a test that has
        // closed the storage itself.
        if (storage == nullptr) return;
        std::string why;
        EXPECT_TRUE(storage->verify_invariants(&why)) << why;
        EXPECT_TRUE(storage->get_reading_files().empty());
        EXPECT_FALSE(storage->get_transient_assignments_mode());
        if (storage->is_write_locked()) storage->write_unlock();
        // The manager was built on the storage and goes first.
        delete manager;
        delete storage;
        storage = nullptr;
    }
    // Copies a data file into the test's directory, under another name when one is given:
    // copy("legacy.tcl") keeps its name, while copy("sources_script.vsf", "rev_a.vsf") makes it
    // the settings file of revision rev_a. Returns the full path of the copy.
    std::string copy(const std::string& name, const std::string& as = "") {
        const std::string target = dir + "/" + (as.empty() ? name : as);
        vxtest::write_file(target, vxtest::read_file(k_data + "/" + name));
        return target;
    }
    // Sets the assignment through the manager, as a user's command would. For a VNP_FILE or a Tcl
    // script this also runs the named file before it returns, unless evaluation is suspended.
    ACF_ASSIGNMENT* set_global(ACF_VARIABLE_TYPE_ENUM v, const std::string& value) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        p.set_value_string(value.c_str());
        return manager->set_global_assignment(&p);
    }
    // The live assignments of a variable (disabled ones too) that are not
    // defaults, in file order.
    std::vector<ACF_ASSIGNMENT*> of(ACF_VARIABLE_TYPE_ENUM v) {
        ACF_ASSIGNMENT_LIST all;
        // Without this filter setting disabled assignments would be left out, and the "instance,
        // disabled" case could not see its own. reset_filters below keeps the setting from
        // reaching later calls on the storage.
        storage->set_allow_ignored_assignments_filter(true);
        storage->get_all_assignments(&all, false, true, true, true);
        storage->reset_filters();
        std::vector<ACF_ASSIGNMENT*> out;
        // The catalogue's defaults, entered at load, are not what a run set.
        for (ACF_ASSIGNMENT* a : all)
            if (a->get_type() == v && !a->is_default_value()) out.push_back(a);
        return out;
    }
    // The recorded commands' words, without their answers.
    static std::vector<WORDS> log_words() {
        std::vector<WORDS> out;
        for (const PRJ_COMMAND_RECORD& r : prj_get_command_log()) out.push_back(r.words);
        return out;
    }
    std::vector<std::string> texts(const MSG_CAPTURE& capture) {
        std::vector<std::string> out;
        for (const MSG_POSTED& m : capture.posted()) out.push_back(m.text);
        return out;
    }

    Tcl_Interp* interp = nullptr;
    std::string dir;
    // Null while closed; close tests this pointer and not manager.
    ACF_MANAGER_STORAGE_REAL* storage = nullptr;
    RM* manager = nullptr;
};

TEST_F(AcfTclEvaluation, ConstructionLoadsTheProjectPackageIntoTheSharedInterpreter) {
    // The flag tells that the storage found an interpreter and can evaluate Tcl.
    EXPECT_TRUE(storage->get_option_flag());
    for (const char* name : {"set_vsf_mode", "set_acf_manager", "project_open", "project_new", "project_close",
                             "set_global_assignment", "set_instance_assignment", "set_location_assignment",
                             "set_parameter", "enable_natural_bus_naming"})
        EXPECT_TRUE(command_exists(interp, name)) << name;
    // Tcl_PkgPresent does not load a package, it answers null for one that is not there. The
    // version it returns therefore shows that the constructor has already loaded it.
    EXPECT_STREQ(Tcl_PkgPresent(interp, "::vornexa::project", nullptr, 0), "1.0");
    EXPECT_STREQ(Tcl_PkgPresent(interp, "::vornexa::misc", nullptr, 0), "1.0");
    // A second storage finds the packages loaded and loads nothing twice.
    ACF_MANAGER_STORAGE_REAL other((dir + "/chip_top.vpf").c_str(), "rev_b", nullptr, true);
    EXPECT_TRUE(other.get_option_flag());
}

// A plain TEST, because the fixture would create the interpreter whose absence is the point here.
TEST(AcfTclWithoutInterpreter, TclEnabledStaysClearAndNothingRuns) {
    acftest::setup_without_project();
    const std::string dir = vxtest::make_temp_dir("acf_tcl_none");
    vxtest::write_file(dir + "/marks_run.tcl", vxtest::read_file(k_data + "/marks_run.tcl"));
    ACF_MANAGER_STORAGE_REAL storage((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
    RM manager(&storage);
    EXPECT_FALSE(storage.get_option_flag());
    ASSERT_TRUE(storage.write_lock(true));
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_SOURCE_TCL_SCRIPT);
    p.set_value_string((dir + "/marks_run.tcl").c_str());
    // The assignment itself is still made; what stays out is the run of the file it names.
    EXPECT_NE(manager.set_global_assignment(&p), nullptr);
    EXPECT_TRUE(prj_get_command_log().empty());
    EXPECT_EQ(ktcl_get_interpreter(), nullptr);
    storage.write_unlock();
}

TEST_F(AcfTclEvaluation, VnpFileSetsTransientAssignmentsCarryingItsPath) {
    const std::string vnp = dir + "/ip_core.vnp";
    // Setting the assignment is what starts the run; the test does not call evaluate_tcl_file
    // itself.
    ACF_ASSIGNMENT* named = set_global(ACF_VARIABLE_TYPE_VNP_FILE, vnp);
    ASSERT_NE(named, nullptr);
    // Transient mode is on only around the run, so the assignment that names the file stays an
    // ordinary one while those set by the file are transient.
    EXPECT_FALSE(named->is_transient());

    std::vector<ACF_ASSIGNMENT*> files = of(ACF_VARIABLE_TYPE_VXP_FILE);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_STREQ(files[0]->get_unmodified_value(true), (dir + "/core.v").c_str());
    EXPECT_STREQ(files[1]->get_unmodified_value(true), (dir + "/fifo.v").c_str());
    for (ACF_ASSIGNMENT* a : files) {
        EXPECT_TRUE(a->is_transient());
        ASSERT_TRUE(a->does_argument_exist(ACF_ARGUMENT_TYPE_VNP));
        // The path arrives through the -vnp word of set_vsf_mode -start and is attached to what
        // the file sets, so each assignment can be traced to its include file.
        EXPECT_STREQ(a->get_argument_value(ACF_ARGUMENT_TYPE_VNP), vnp.c_str());
    }
    std::vector<ACF_ASSIGNMENT*> io = of(ACF_VARIABLE_TYPE_IO_STANDARD);
    ASSERT_EQ(io.size(), 1u);
    EXPECT_TRUE(io[0]->is_transient());
    EXPECT_STREQ(io[0]->get_target(), "ip|core");

    // The project commands were aside while the file ran, and are back.
    EXPECT_EQ(tcl_var(interp, "vnp_seen_project_open"), "0");
    // The run itself leaves these two globals behind. They record what the file saw, while the
    // command_exists checks below look at the state after the run.
    EXPECT_EQ(tcl_var(interp, "vnp_seen_renamed"), "1");
    EXPECT_TRUE(command_exists(interp, "project_open"));
    EXPECT_FALSE(command_exists(interp, "project_open_renamed"));
    // The path variable lasts no longer than the run, so a later script cannot read the path of an
    // earlier include file.
    EXPECT_EQ(tcl_var(interp, "vornexa", "vnp_path"), "<unset>");
    EXPECT_EQ(storage->get_last_error_status(), RM::NO_ERROR_STATUS);
    // The file is recorded as read (not written).
    bool recorded = false;
    for (const auto* f : storage->file_infos()) recorded = recorded || (f->path == vnp && !f->written);
    EXPECT_TRUE(recorded);
}

TEST_F(AcfTclEvaluation, CommandsAroundARunComeInTheirOrder) {
    const std::string vnp = dir + "/ip_core.vnp";
    // Called directly on the storage, so the log holds no set_global_assignment for the VNP_FILE
    // itself.
    ASSERT_TRUE(storage->evaluate_tcl_file(vnp.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE));
    // Transient mode encloses the -start and -end pair, so that no assignment of the file is made
    // outside it. The whole log is compared, and one extra, missing or swapped command fails the
    // test.
    const std::vector<WORDS> expected = {
        {"set_acf_manager", "-transient_assignments_mode", "enable"},
        {"set_vsf_mode", "-start", "-revision", "rev_a", "-vnp", vnp},
        {"set_global_assignment", "-name", "VXP_FILE", dir + "/core.v"},
        {"set_global_assignment", "-name", "VXP_FILE", dir + "/fifo.v"},
        {"set_instance_assignment", "-name", "IO_STANDARD", "ON", "-to", "ip|core"},
        {"set_vsf_mode", "-end"},
        {"set_acf_manager", "-transient_assignments_mode", "disable"},
    };
    EXPECT_EQ(log_words(), expected);
    for (const PRJ_COMMAND_RECORD& r : prj_get_command_log()) EXPECT_EQ(r.code, TCL_OK) << r.words[0];
}

// A nested run does not end the mode of the file around it. It starts its own context and
// afterwards starts the outer one again, so a single -end and a single disable close the whole
// run.
TEST_F(AcfTclEvaluation, NestedRunRestoresTheEnclosingFilesOwnContext) {
    const std::string script = dir + "/outer_script.tcl";
    const std::string vnp = dir + "/ip_core.vnp";
    ASSERT_TRUE(storage->evaluate_tcl_file(script.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_SCRIPT_FILE));
    const std::vector<WORDS> expected = {
        {"set_acf_manager", "-transient_assignments_mode", "enable"},
        {"set_vsf_mode", "-start", "-revision", "rev_a"},
        {"set_global_assignment", "-name", "SMART_RECOMPILE", "ON"},
        {"set_global_assignment", "-name", "VNP_FILE", vnp},
        // The include file runs nested: no second enable, no renames.
        {"set_vsf_mode", "-start", "-revision", "rev_a", "-vnp", vnp},
        {"set_global_assignment", "-name", "VXP_FILE", dir + "/core.v"},
        {"set_global_assignment", "-name", "VXP_FILE", dir + "/fifo.v"},
        {"set_instance_assignment", "-name", "IO_STANDARD", "ON", "-to", "ip|core"},
        // Back in the plain script: its own context, without -vnp.
        {"set_vsf_mode", "-start", "-revision", "rev_a"},
        {"set_global_assignment", "-name", "VXP_FILE", "after_nested.v"},
        {"set_vsf_mode", "-end"},
        {"set_acf_manager", "-transient_assignments_mode", "disable"},
    };
    EXPECT_EQ(log_words(), expected);
    // What the script set after the nested run carries no include file.
    std::vector<ACF_ASSIGNMENT*> files = of(ACF_VARIABLE_TYPE_VXP_FILE);
    // In file order: core.v and fifo.v from the include file, then after_nested.v from the script,
    // which is why index 2 is the one that must not carry an include path.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_TRUE(files[0]->does_argument_exist(ACF_ARGUMENT_TYPE_VNP));
    EXPECT_STREQ(files[2]->get_unmodified_value(true), "after_nested.v");
    EXPECT_FALSE(files[2]->does_argument_exist(ACF_ARGUMENT_TYPE_VNP));
    EXPECT_TRUE(files[2]->is_transient());
    // The nested run renames nothing itself, yet still finds project_open gone: the outer run's
    // renaming has to last until the outer script ends.
    EXPECT_EQ(tcl_var(interp, "vnp_seen_project_open"), "0");
}

// Words of the assignment commands, read as the settings reader reads a
// line: what each sets (or removes), or that the script fails.
struct COMMAND_CASE {
    const char* label;
    const char* script;
    // The expected answer of evaluate_tcl_file. It is true for a dropped line too, since dropping
    // one is not a Tcl error.
    bool runs;
    ACF_VARIABLE_TYPE_ENUM variable;  // the assignment looked at (NONE: freeform)
    std::string expect;               // "value|target|entity|comment|ignored", or "" for none left
};

TEST_F(AcfTclEvaluation, AssignmentCommandWordsReadAsSettingsLines) {
    // The expected text is joined and compared whole, not split, so a bar inside a target does no
    // harm. "OFF|a|b[1]|||1" is value OFF, target a|b[1], no entity, no comment, ignored 1.
    const std::vector<COMMAND_CASE> cases = {
        {"options in any order", "set_global_assignment ON -name SMART_RECOMPILE -comment {kept note}", true,
         ACF_VARIABLE_TYPE_SMART_RECOMPILE, "ON|||kept note|0"},
        {"instance, disabled", "set_instance_assignment -name IO_STANDARD OFF -to {a|b[1]} -disable",
         true, ACF_VARIABLE_TYPE_IO_STANDARD, "OFF|a|b[1]|||1"},
        {"location", "set_location_assignment PIN_Q7 -to {$clk}", true, ACF_VARIABLE_TYPE_LOCATION, "PIN_Q7|$clk|||0"},
        // As a settings line of the revision: a parameter of a target is the top-level entity's.
        {"parameter", "set_parameter -name WIDTH_P 8 -to inst", true, ACF_VARIABLE_TYPE_NONE, "8|inst|rev_a||0"},
        {"removal", "set_global_assignment -name SMART_RECOMPILE ON\nset_global_assignment -name SMART_RECOMPILE -remove",
         true, ACF_VARIABLE_TYPE_SMART_RECOMPILE, ""},
        {"no value", "set_global_assignment -name SMART_RECOMPILE", false, ACF_VARIABLE_TYPE_SMART_RECOMPILE, ""},
        {"unknown keyword", "set_global_assignment -name NO_SUCH_SETTING_QX 1", false, ACF_VARIABLE_TYPE_NONE, ""},
        {"include argument given by hand: dropped", "set_global_assignment -name VXP_FILE a.v -vnp x.vnp", true,
         ACF_VARIABLE_TYPE_VXP_FILE, ""},
        {"obsolete name: dropped", "set_global_assignment -name ADV_NETLIST_OPT_FIT_LE_DUPLICATION ON", true,
         ACF_VARIABLE_TYPE_NONE, ""},
        {"value twice", "set_global_assignment -name SMART_RECOMPILE ON OFF", false, ACF_VARIABLE_TYPE_SMART_RECOMPILE,
         ""},
    };
    int n = 0;
    for (const COMMAND_CASE& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh storage for each case, so that an assignment left by one case is not counted in
        // the next. The first pass closes the storage opened by SetUp.
        close();
        open("rev_a");
        const std::string file = dir + "/command_" + std::to_string(n++) + ".tcl";
        vxtest::write_file(file, std::string(c.script) + "\n");
        EXPECT_EQ(storage->evaluate_tcl_file(file.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_SCRIPT_FILE), c.runs);
        std::vector<ACF_ASSIGNMENT*> found = of(c.variable);
        // An empty expectation covers three outcomes: the command failed, the line was dropped, or
        // the assignment was removed again. In all of them nothing of the variable may be left.
        if (c.expect.empty()) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        const ACF_ASSIGNMENT* a = found[0];
        // A missing target, entity or comment can be a null pointer, and building a std::string
        // from null is undefined.
        auto text = [](const char* t) { return std::string(t ? t : ""); };
        EXPECT_EQ(text(a->get_unmodified_value(true)) + "|" + text(a->get_target()) + "|" + text(a->get_entity_name()) +
                      "|" + text(a->get_comments()) + "|" + (a->is_ignored() ? "1" : "0"),
                  c.expect);
    }
}

TEST_F(AcfTclEvaluation, GraphicalShellLoadsTheProjectUiPackage) {
    close();
    // The flag matters while the storage is being built, where the package is chosen. It is put
    // back right after, even when an ASSERT inside open fails, because that only leaves open.
    gen_set_is_qt(true);
    open("rev_a");
    gen_set_is_qt(false);
    Tcl_Obj* origin = nullptr;
    // namespace origin follows an imported command to the namespace that defines it, so the answer
    // tells which of the two packages supplies the plain name set_vsf_mode.
    ASSERT_EQ(Tcl_Eval(interp, "namespace origin set_vsf_mode"), TCL_OK);
    // The result object belongs to the interpreter and is replaced by the next evaluation, so it
    // is read before the run below.
    origin = Tcl_GetObjResult(interp);
    EXPECT_STREQ(Tcl_GetString(origin), "::vornexa::project_ui::set_vsf_mode");
    ASSERT_TRUE(storage->evaluate_tcl_file((dir + "/ip_core.vnp").c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE));
    EXPECT_EQ(of(ACF_VARIABLE_TYPE_VXP_FILE).size(), 2u);
}

TEST_F(AcfTclEvaluation, SipFileAssignmentsAndItsPathVariable) {
    const std::string sip = dir + "/pins.sip";
    ASSERT_TRUE(storage->evaluate_tcl_file(sip.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_SIP_FILE));
    std::vector<ACF_ASSIGNMENT*> pins = of(ACF_VARIABLE_TYPE_LOCATION);
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_STREQ(pins[0]->get_unmodified_value(true), "PIN_C1");
    EXPECT_STREQ(pins[1]->get_target(), "ena");
    EXPECT_TRUE(pins[1]->is_transient());
    const WORDS start = {"set_vsf_mode", "-start", "-revision", "rev_a", "-sip", sip};
    // Entry 0 is the enabling of transient mode. at() throws when the log is too short, where
    // operator[] would read past its end.
    EXPECT_EQ(log_words().at(1), start);
    EXPECT_EQ(tcl_var(interp, "vornexa", "sip_path"), "<unset>");
}

TEST_F(AcfTclEvaluation, SelfNamingIncludeFileIsRefusedAndTheOuterRunGoesOn) {
    MSG_CAPTURE capture;
    const std::string vnp = dir + "/self_naming.vnp";
    // The outer run answers true: the refused inner run is posted as a message and is not a Tcl
    // error, so the script goes on to its next line.
    ASSERT_TRUE(storage->evaluate_tcl_file(vnp.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE));
    EXPECT_EQ(texts(capture), std::vector<std::string>{"Tcl Script File " + vnp + " contains infinite recursion"});
    std::vector<ACF_ASSIGNMENT*> io = of(ACF_VARIABLE_TYPE_IO_STANDARD);
    ASSERT_EQ(io.size(), 1u);
    // This assignment stands after the line that names the file itself, so its presence shows that
    // the script ran to its end.
    EXPECT_STREQ(io[0]->get_target(), "after_self");
    // A file reached again through a link or another spelling is the same file.
    ASSERT_EQ(::symlink((dir + "/loop_a.vnp").c_str(), (dir + "/loop_link.vnp").c_str()), 0);
    // incr creates a missing variable, so loop_runs counts the runs from zero. The file then names
    // itself through the link.
    vxtest::write_file(dir + "/loop_a.vnp", "incr ::loop_runs\nset_global_assignment -name VNP_FILE " + dir +
                                                "/loop_link.vnp\n");
    capture.clear();
    // This test makes no directory sub, so the system could not open the path as spelled. The "."
    // and ".." parts have to be folded in the text, and the link resolved, before the files can be
    // seen to be one.
    ASSERT_TRUE(storage->evaluate_tcl_file((dir + "/./sub/../loop_a.vnp").c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE));
    EXPECT_EQ(tcl_var(interp, "loop_runs"), "1");
    // The message gives the path as the script spelled it, through the link, not the file it leads
    // to.
    EXPECT_EQ(texts(capture),
              std::vector<std::string>{"Tcl Script File " + dir + "/loop_link.vnp contains infinite recursion"});
}

// Forty files are more than the limit, so the chain is cut by the limit and not by running out of
// files.
TEST_F(AcfTclEvaluation, DeepNestingStopsAtThirtyTwoFiles) {
    // file_k names file_(k+1): 40 files, each a different file.
    for (int k = 0; k < 40; ++k)
        vxtest::write_file(dir + "/deep_" + std::to_string(k) + ".tcl",
                           "set ::deep_reached " + std::to_string(k + 1) +
                               "\nset_global_assignment -name SOURCE_TCL_SCRIPT_FILE [file join [file dirname "
                               "[info script]] deep_" +
                               std::to_string(k + 1) + ".tcl]\n");
    MSG_CAPTURE capture;
    ASSERT_TRUE(storage->evaluate_tcl_file((dir + "/deep_0.tcl").c_str(), ACF_MANAGER_STORAGE_REAL::TCL_SCRIPT_FILE));
    // deep_0 sets 1 and deep_31 sets 32. deep_31 then names deep_32, which would be the 33rd open
    // file and is refused with the same message as a real recursion.
    EXPECT_EQ(tcl_var(interp, "deep_reached"), "32");
    EXPECT_EQ(texts(capture),
              std::vector<std::string>{"Tcl Script File " + dir + "/deep_32.tcl contains infinite recursion"});
}

TEST_F(AcfTclEvaluation, TclErrorGivesItsTraceAndKeepsWhatWasSet) {
    MSG_CAPTURE capture;
    const std::string script = dir + "/tcl_error.tcl";
    EXPECT_FALSE(storage->evaluate_tcl_file(script.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_SCRIPT_FILE));
    // The status stays set after the failed run, so a caller can tell a script error from other
    // reasons for a false answer.
    EXPECT_EQ(storage->get_last_error_status(), RM::TCL_SCRIPT_ERROR);
    ASSERT_EQ(capture.posted().size(), 1u);
    const std::string& text = capture.posted()[0].text;
    // rfind with position 0 tries the start of the text alone, so this is a test for a prefix. The
    // text goes on with Tcl's error trace, which the next check searches.
    EXPECT_EQ(text.rfind("Tcl error: deliberate failure in a script\n    while executing", 0), 0u) << text;
    EXPECT_NE(text.find("tcl_error_fail"), std::string::npos) << text;
    // An error undoes nothing: what the script set before it stays, and the VXP_FILE after it is
    // not reached.
    EXPECT_EQ(of(ACF_VARIABLE_TYPE_SMART_RECOMPILE).size(), 1u);
    EXPECT_TRUE(of(ACF_VARIABLE_TYPE_VXP_FILE).empty());
    // The project commands are back, and a later run works as the first.
    EXPECT_TRUE(command_exists(interp, "project_open"));
    EXPECT_TRUE(command_exists(interp, "project_new"));
    EXPECT_TRUE(command_exists(interp, "project_close"));
    ASSERT_TRUE(storage->evaluate_tcl_file((dir + "/ip_core.vnp").c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE));
    // The second run must move the project commands aside again; their mere return would not show
    // that.
    EXPECT_EQ(tcl_var(interp, "vnp_seen_project_open"), "0");
    EXPECT_TRUE(command_exists(interp, "project_open"));
}

TEST_F(AcfTclEvaluation, RefusedAssignmentCommandIsATclErrorOfTheScript) {
    MSG_CAPTURE capture;
    vxtest::write_file(dir + "/bad_name.tcl", "set_global_assignment -name NO_SUCH_SETTING_QX 1\n");
    EXPECT_FALSE(storage->evaluate_tcl_file((dir + "/bad_name.tcl").c_str(), ACF_MANAGER_STORAGE_REAL::TCL_SCRIPT_FILE));
    EXPECT_EQ(storage->get_last_error_status(), RM::TCL_SCRIPT_ERROR);
    ASSERT_FALSE(capture.posted().empty());
    // The script's error is the last message, and other messages may come before it. The command's
    // name in front of the reason tells the user which command was refused.
    EXPECT_NE(capture.posted().back().text.find("set_global_assignment: "), std::string::npos);
    // Entries 0 and 1 open the run, so 2 is the refused command. Failed commands are recorded too,
    // with their Tcl code.
    EXPECT_EQ(prj_get_command_log().at(2).code, TCL_ERROR);
}

// Files that cannot run: the status, the messages and the answer with the
// revision manager's option 0 off and on.
struct UNRUNNABLE_CASE {
    const char* label;
    int kind;  // 0 missing, 1 unreadable, 2 too long, 3 empty name
    // Off, a file that cannot run is reported as not found and the answer is true. On, that
    // message is left out and the answer is false.
    bool option_0;
    bool answer;
    RM::ERROR_STATUS status;
    // Compared as beginnings of the messages, because a system's reason may follow. Their number
    // must match exactly.
    std::vector<std::string> message_starts;
};

TEST_F(AcfTclEvaluation, FilesThatCannotRun) {
    // Keeps the subtraction below from wrapping, as sizes are unsigned.
    ASSERT_LT(dir.size(), 200u);
    // The directory, a slash, 256 minus the directory's length of 'n' and ".tcl" make 1 + 256 + 4
    // = 261 characters whatever the directory, one more than the 260 allowed.
    const std::string long_name = dir + "/" + std::string(256 - dir.size(), 'n') + ".tcl";
    ASSERT_EQ(long_name.size(), 261u);
    const std::string unreadable = dir + "/unreadable.tcl";
    vxtest::write_file(unreadable, "set ::unreadable_ran 1\n");
    ::chmod(unreadable.c_str(), 0);
    const std::string missing = dir + "/missing.tcl";
    const std::vector<UNRUNNABLE_CASE> cases = {
        {"missing", 0, false, true, RM::NO_ERROR_STATUS, {"Tcl Script File " + missing + " not found"}},
        {"missing, option 0", 0, true, false, RM::NO_ERROR_STATUS, {}},
        {"unreadable", 1, false, true, RM::NO_ERROR_STATUS,
         {"Tcl error: " + unreadable, "Tcl Script File " + unreadable + " not found"}},
        {"unreadable, option 0", 1, true, false, RM::TCL_SCRIPT_NOT_READABLE, {"Tcl error: " + unreadable}},
        {"too long", 2, false, true, RM::NO_ERROR_STATUS,
         {"File name " + long_name + " exceeds the maximum number of 260 characters.",
          "Tcl Script File " + long_name + " not found"}},
        {"too long, option 0", 2, true, false, RM::FILE_NAME_TOO_LONG, {"File name " + long_name + " exceeds"}},
        {"empty name", 3, false, true, RM::NO_ERROR_STATUS, {"Tcl Script File  not found"}},
        {"empty name, option 0", 3, true, false, RM::NO_ERROR_STATUS, {}},
    };
    for (const UNRUNNABLE_CASE& c : cases) {
        SCOPED_TRACE(c.label);
        // The manager is shared by all cases, so the option is set in every pass, off as well as
        // on.
        manager->set_bool_data(RM::BOOL_DATA_0, c.option_0);
        MSG_CAPTURE capture;
        // The last choice is a literal, so the whole expression yields a temporary string, a copy
        // even of the named ones. Binding it to a const reference keeps it alive to the end of the
        // pass.
        const std::string& file = c.kind == 0 ? missing : c.kind == 1 ? unreadable : c.kind == 2 ? long_name : "";
        EXPECT_EQ(storage->evaluate_tcl_file(file.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_SCRIPT_FILE), c.answer);
        // A status may not carry over: "too long, option 0" leaves FILE_NAME_TOO_LONG and the next
        // case expects NO_ERROR_STATUS.
        EXPECT_EQ(storage->get_last_error_status(), c.status);
        const std::vector<std::string> got = texts(capture);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the length
        // of one.
        ASSERT_EQ(got.size(), c.message_starts.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].rfind(c.message_starts[i], 0), 0u) << got[i];
        // The file is checked before the run is opened, so not even the enabling of transient mode
        // is recorded.
        EXPECT_TRUE(prj_get_command_log().empty());
    }
    EXPECT_EQ(tcl_var(interp, "unreadable_ran"), "<unset>");
}

TEST_F(AcfTclEvaluation, MissingScriptWithoutPostingKeepsItsStatus) {
    ASSERT_TRUE(storage->write_lock(false) == false);  // the lock is held; posting is now off
    // The answer is the same as with posting on. There the message is posted and the status is
    // clear, as in FilesThatCannotRun; here nothing is posted, and the status is what still tells
    // the caller.
    EXPECT_TRUE(storage->evaluate_tcl_file((dir + "/missing.tcl").c_str(), ACF_MANAGER_STORAGE_REAL::TCL_SCRIPT_FILE));
    EXPECT_EQ(storage->get_last_error_status(), RM::MISSING_TCL_FILE);
}

TEST_F(AcfTclEvaluation, RevisionNamesAndPathsArriveAsOneWord) {
    close();
    // Pasted unquoted into a command, this name would set hit to 1 and look up x.
    const std::string revision = "r[set ::hit 1]$x";
    open(revision);
    // The unmatched brace matters: a word with one cannot be quoted by putting braces around it
    // and needs backslashes. The brackets would set hit to 2 if they ran.
    const std::string odd_dir = dir + "/d [set ::hit 2] $y {z";
    ASSERT_EQ(::mkdir(odd_dir.c_str(), 0777), 0);
    const std::string vnp = odd_dir + "/ip \"core\".vnp";
    vxtest::write_file(vnp, vxtest::read_file(k_data + "/ip_core.vnp"));
    ASSERT_TRUE(storage->evaluate_tcl_file(vnp.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE));
    const WORDS start = {"set_vsf_mode", "-start", "-revision", revision, "-vnp", vnp};
    ASSERT_GE(log_words().size(), 3u);
    EXPECT_EQ(log_words()[1], start);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(log_words()[2], (WORDS{"set_global_assignment", "-name", "VXP_FILE", odd_dir + "/core.v"}));
    // Unset means that neither the revision's bracket text nor the directory's was run.
    EXPECT_EQ(tcl_var(interp, "hit"), "<unset>");
    EXPECT_EQ(tcl_var(interp, "x"), "<unset>");
    // The script's assignments reached the storage of that revision.
    std::vector<ACF_ASSIGNMENT*> files = of(ACF_VARIABLE_TYPE_VXP_FILE);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_STREQ(files[0]->get_argument_value(ACF_ARGUMENT_TYPE_VNP), vnp.c_str());
}

TEST_F(AcfTclEvaluation, SourceLinesAndScriptAssignmentsOfASettingsFileRun) {
    copy("sources_script.vsf", "rev_a.vsf");
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir.c_str()), 0);  // the script assignment names its file relative to here
    ACF_READ_OPTIONS o;
    o.apply = o.report_errors = o.clear_collection = o.record_file_names = o.fail_on_error = true;
    // The answer is kept until the working directory is restored. A failing check before that
    // could leave the process, and the tests after it, in the temporary directory.
    const bool read = storage->read_assignment_setting_file(storage->get_active_revision_path(), true, &o);
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_TRUE(read);
    EXPECT_EQ(tcl_var(interp, "marks_run_ran"), "1");
    EXPECT_EQ(tcl_var(interp, "vnp_seen_project_open"), "0");  // outer_script.tcl ran ip_core.vnp
    // All three come from outer_script.tcl: core.v and fifo.v through its include file, then
    // after_nested.v.
    EXPECT_EQ(of(ACF_VARIABLE_TYPE_VXP_FILE).size(), 3u);
    ASSERT_EQ(of(ACF_VARIABLE_TYPE_SMART_RECOMPILE).size(), 1u);
    // Set by a script, so transient. The script assignment checked below is a line of the settings
    // file itself and therefore stays an ordinary one.
    EXPECT_TRUE(of(ACF_VARIABLE_TYPE_SMART_RECOMPILE)[0]->is_transient());
    ASSERT_EQ(of(ACF_VARIABLE_TYPE_SOURCE_TCL_SCRIPT).size(), 1u);
    EXPECT_FALSE(of(ACF_VARIABLE_TYPE_SOURCE_TCL_SCRIPT)[0]->is_transient());
}

TEST_F(AcfTclEvaluation, SourcedScriptIsReportedByItsRunNotByTheLineReader) {
    copy("legacy.tcl");
    copy("sources_legacy.vsf", "rev_a.vsf");
    MSG_CAPTURE capture;
    ACF_READ_OPTIONS o;
    o.apply = o.report_errors = o.clear_collection = o.record_file_names = o.fail_on_error = true;
    EXPECT_TRUE(storage->read_assignment_setting_file(storage->get_active_revision_path(), true, &o));
    // Messages held back during the read reach the capture here; without this call the list of ids
    // could be short.
    storage->post_deferred_messages();
    // Each dropped line once, from its run; the settings file needs no rewrite.
    std::vector<int> ids;
    for (const MSG_POSTED& m : capture.posted()) ids.push_back(m.id);
    // The exact list also rules out a second report: if the line reader had read the sourced
    // script as well, its messages would appear again.
    EXPECT_EQ(ids, (std::vector<int>{125060, 12364}));
    // The dropped lines stand in the script and not in the settings file, so rewriting the
    // settings file would not remove them.
    EXPECT_EQ(storage->status_flags() & ACF_MANAGER_STORAGE_REAL::REWRITE_PENDING, 0);
    EXPECT_EQ(of(ACF_VARIABLE_TYPE_SMART_RECOMPILE).size(), 1u);
    EXPECT_TRUE(of(ACF_VARIABLE_TYPE_VXP_FILE).empty());
}

TEST_F(AcfTclEvaluation, FilesThatSetScriptAssignmentsWithoutRunningThem) {
    // A default-settings file of the revision names a script and an include file.
    copy("names_scripts.vdf", "rev_a_assignment_defaults.vdf");
    // The defaults load with the revision's first lock: open it again.
    close();
    open("rev_a");
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // The files are named without a directory. From here a run would find marks_run.tcl, so an
    // unset mark means that nothing ran and not that the file was missing.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    const auto& records = storage->get_default_records();
    // open clears the command log, so a run while the defaults load would show up in this variable
    // and not in the log.
    EXPECT_EQ(tcl_var(interp, "marks_run_ran"), "<unset>");
    ACF_MGR_INPUT_PARAMETERS q;
    q.set_variable_type(ACF_VARIABLE_TYPE_SOURCE_TCL_SCRIPT);
    // Looking up a default that names a script must not run it either; the same holds for the
    // include file below.
    storage->get_assignment_ptr(&q, true, false, true);
    q.set_variable_type(ACF_VARIABLE_TYPE_VNP_FILE);
    storage->get_assignment_ptr(&q, true, false, true);
    EXPECT_EQ(tcl_var(interp, "marks_run_ran"), "<unset>");
    // An import or conversion sets them while evaluation is suspended.
    storage->suspend_script_evaluation(true);
    EXPECT_NE(set_global(ACF_VARIABLE_TYPE_SOURCE_TCL_SCRIPT, "marks_run.tcl"), nullptr);
    EXPECT_NE(set_global(ACF_VARIABLE_TYPE_VNP_FILE, "marks_run.tcl"), nullptr);
    storage->suspend_script_evaluation(false);
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_EQ(records.count(ACF_VARIABLE_TYPE_SOURCE_TCL_SCRIPT), 1u);
    EXPECT_EQ(tcl_var(interp, "marks_run_ran"), "<unset>");
    EXPECT_TRUE(prj_get_command_log().empty());
}

}  // namespace

namespace {

// A CSV pin table and an old-format project file naming a script set
// the assignment and run nothing.
TEST_F(AcfTclEvaluation, ImportsNamingScriptsRunNothing) {
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // As above, the relative name must lead to a real file for the unset mark to prove anything.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    vxtest::write_file(dir + "/scripts.csv", "Assignment Name,Value\nSOURCE_TCL_SCRIPT_FILE,marks_run.tcl\n");
    vxtest::write_file(dir + "/old.vornexa", "FILES { VNP_FILE = marks_run.tcl; }\n");
    ACF_READ_OPTIONS o;
    o.apply = true;
    EXPECT_TRUE(storage->read_assignment_setting_file((dir + "/scripts.csv").c_str(), true, &o));
    EXPECT_TRUE(storage->read_assignment_setting_file((dir + "/old.vornexa").c_str(), true, &o));
    ASSERT_EQ(::chdir(previous), 0);
    // Counted after both reads, so the second import must also leave the assignment of the first
    // in place.
    EXPECT_EQ(of(ACF_VARIABLE_TYPE_SOURCE_TCL_SCRIPT).size(), 1u);
    EXPECT_EQ(of(ACF_VARIABLE_TYPE_VNP_FILE).size(), 1u);
    EXPECT_EQ(tcl_var(interp, "marks_run_ran"), "<unset>");
    EXPECT_TRUE(prj_get_command_log().empty());
}

TEST_F(AcfTclEvaluation, ConvertingAnOldProjectNamingScriptsRunsNothing) {
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    // The action point's name becomes the revision's, which is why the result is read from
    // alpha.vsf below.
    vxtest::write_file(dir + "/board.vornexa",
                       "COMPILER_ACTION_POINTS { CAP_NAME = alpha; } FILES { VNP_FILE = marks_run.tcl; }\n");
    vxtest::write_file(dir + "/board.psf", "DEFAULT_LOGIC_OPTIONS { SOURCE_TCL_SCRIPT_FILE = marks_run.tcl; }\n");
    // (Opening each new revision runs the project's own start-up command;
    // the script would leave its mark.)
    ACF_ASSIGNMENT_FACTORY factory(storage);
    const bool converted = ACF_CONVERT_PROJECT(&factory).convert_project(dir + "/board.vornexa", "");
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_TRUE(converted);
    const std::string vsf = vxtest::read_file(dir + "/alpha.vsf");
    // The script's name comes from the defaults in board.psf and the include file's from
    // board.vornexa. Both must be carried over as written, so a conversion that skipped them would
    // fail here and not pass as "ran nothing".
    EXPECT_NE(vsf.find("SOURCE_TCL_SCRIPT_FILE marks_run.tcl"), std::string::npos);
    EXPECT_NE(vsf.find("VNP_FILE marks_run.tcl"), std::string::npos);
    EXPECT_EQ(tcl_var(interp, "marks_run_ran"), "<unset>");
}

}  // namespace
