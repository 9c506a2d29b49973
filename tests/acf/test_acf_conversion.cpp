// Converting old-format projects: the fixture project converted through the
// manager (golden project and settings files, messages), planning the
// revisions (pairings, name suffixes, case twins, the workspace's current
// action point), reading old settings (chip settings last, library entity
// files, the top-level entity), the lock rules, files kept when nothing is
// written, the revisions an old project file lists, and the import of old
// settings into a revision being created.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "acf_assignment.h"
#include "acf_manager.h"
#include "acf_manager_conversion.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage.h"
#include "acf_mgr_input_parameters.h"
#include "acf_no_project.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"
#include "vx_test_support.h"

namespace {

using ES = ACF_REVISION_MANAGER::ERROR_STATUS;
using CP = ACF_CONVERT_PROJECT;
namespace fs = std::filesystem;

const std::string k_data = std::string(VX_TEST_DATA_DIR) + "/acf/";

// A manager of the test's own with the conversion entry point and its
// storage in reach (the conversion itself asks the process-wide manager).
struct TEST_MANAGER : ACF_MANAGER {
    using ACF_MANAGER::convert_project;
    using ACF_REVISION_MANAGER::get_storage;
};

ACF_MANAGER* process_manager() { return ACF_MANAGER::get_acf_manager(); }

// "id:sub-message count" of each posted message.
std::vector<std::string> posted(const MSG_CAPTURE& capture) {
    std::vector<std::string> out;
    for (const MSG_POSTED& m : capture.posted())
        out.push_back(std::to_string(m.id) + ":" + std::to_string(m.sub_messages.size()));
    return out;
}

// The texts of the sub-messages of a message, one level per "|".
std::string sub_texts(const MSG_POSTED& m) {
    std::string out;
    for (const MSG_POSTED& s : m.sub_messages) {
        out += s.text + "{";
        for (const MSG_POSTED& t : s.sub_messages) out += t.text + ";";
        out += "}";
    }
    return out;
}

class Conversion : public ::testing::Test {
protected:
    void SetUp() override {
        previous = acf_catalogue_set_manager(&no_project);
        dir = vxtest::make_temp_dir("acf_conversion");
        ASSERT_FALSE(dir.empty());
        gen_test_set_clock(1798761600);  // 2027-01-01 00:00:00
    }
    void TearDown() override {
        gen_test_set_clock(-1);
        acf_catalogue_set_manager(previous);
    }
    // Copies the fixture project (with its library directory) into the
    // scratch directory.
    void copy_fixture() { fs::copy(k_data + "old_project", dir, fs::copy_options::recursive); }
    void write(const std::string& name, const std::string& text) { vxtest::write_file(dir + "/" + name, text); }
    bool exists(const std::string& name) const { return fs::exists(dir + "/" + name); }
    std::string read(const std::string& name) const { return vxtest::read_file(dir + "/" + name); }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // "revision:cap[+]/sap[+]" of each planned revision, "+" when the entry
    // has the settings file of that name, "(base)" when it has another.
    std::string plan(const std::string& revision, const std::string& project = "board") {
        ACF_ASSIGNMENT_FACTORY factory(local.get_storage());
        CP conversion(&factory);
        EXPECT_TRUE(conversion.plan_revisions(dir + "/" + project + ".vornexa", revision));
        return dump(conversion);
    }
    static std::string file_mark(const std::string& name, const std::string& file) {
        if (file.empty()) return "";
        const std::string base = FIO_PATH(file).base();
        return base == name ? "+" : "(" + base + ")";
    }
    static std::string dump(CP& conversion) {
        std::string out;
        for (const CP::ACF_CAP_SAP_INFO* e : conversion.planned_revisions()) {
            if (!out.empty()) out += " ";
            out += e->revision_name + ":" + e->cap_name + file_mark(e->cap_name, e->csf_file) + "/" + e->sap_name +
                   file_mark(e->sap_name, e->ssf_file);
        }
        return out;
    }
    // Values of the process-wide manager's open revision of a variable.
    std::string values(ACF_VARIABLE_TYPE_ENUM v) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        ACF_MANAGER* m = process_manager();
        if (!m->read_lock()) return "<no lock>";
        ACF_ASSIGNMENT_LIST out;
        m->get_global_assignment_coll(&p, &out, false);
        m->read_unlock();
        std::string all;
        for (ACF_ASSIGNMENT* a : out) all += std::string(a->get_value(false)) + ";";
        return all;
    }

    acftest::NO_PROJECT no_project;
    ACF_CATALOGUE_MANAGER* previous = nullptr;
    std::string dir;
    TEST_MANAGER local;
};

// ---- the fixture project, converted as the manager opens it ----

TEST_F(Conversion, FixtureProjectConvertedOnOpen) {
    copy_fixture();
    MSG_CAPTURE capture;
    ACF_MANAGER* m = process_manager();
    ASSERT_EQ(ES::NO_ERROR_STATUS, m->open_project(dir, "board", "", true, false, false, false, false));

    // One revision per compiler action point: fast (with its simulator
    // settings) and small (its broken compiler settings file skipped), which
    // takes the simulator settings of timing, whose USE_CAP names it: timing
    // gets no revision of its own. The project's USER_LIBRARIES names the
    // library directory lib, whose entity settings are entered.
    EXPECT_EQ(read("board.vpf"), vxtest::read_file(k_data + "converted/board.vpf"));
    EXPECT_EQ(read("fast.vsf"), vxtest::read_file(k_data + "converted/fast.vsf"));
    // Every old file stays; nothing but the new files is added.
    EXPECT_EQ(listing(), (std::vector<std::string>{"board.psf", "board.vornexa", "board.vpf", "board.vws", "fast.csf",
                                                   "fast.ssf", "fast.vsf", "lib", "marks_run.tcl", "small.csf",
                                                   "small.vsf", "timing.ssf", "top.esf"}));
    EXPECT_EQ(fs::directory_iterator(dir + "/lib")->path().filename(), "alu.esf");
    // The small revision has the project-level settings, no chip settings.
    const std::string small = read("small.vsf");
    EXPECT_NE(small.find("IP_TOOL_NAME \"bench tools\""), std::string::npos);
    EXPECT_NE(small.find("USER_LIBRARIES \"lib;\""), std::string::npos);
    EXPECT_EQ(small.find("DEVICE"), std::string::npos);
    // The action points' names (CAP_NAME, SAP_NAME, USE_CAP) are read but
    // never entered.
    for (const std::string& f : {std::string("fast.vsf"), std::string("small.vsf")}) {
        EXPECT_EQ(read(f).find("-name COMPILER_SETTINGS"), std::string::npos) << f;
        EXPECT_EQ(read(f).find("-name SIMULATOR_SETTINGS"), std::string::npos) << f;
        EXPECT_EQ(read(f).find("-name USE_COMPILER_SETTINGS"), std::string::npos) << f;
    }

    // 125050 for the broken file, read by the small revision; 125059 once;
    // 125077 with the refused statements by file.
    ASSERT_EQ(posted(capture), (std::vector<std::string>{"125050:0", "125059:0", "125077:2"}));
    EXPECT_NE(capture.posted()[0].text.find(dir + "/small.csf"), std::string::npos);
    EXPECT_EQ(capture.posted()[1].text,
              "Converted project " + dir + "/board.vornexa to the new Vornexa software file format. Using newly "
              "created Vornexa Project File " + dir + "/board.vpf and Vornexa Settings File in place of all old "
              "project files (with extensions .vornexa, .psf, .csf, .ssf, .esf).");
    EXPECT_EQ(sub_texts(capture.posted()[2]),
              dir + "/board.psf{set_parameter -name NO_SUCH_OPTION 1;}" + dir +
                  "/fast.csf{set_location_assignment PIN_1 -section_id board;}");

    // The manager opened the first listed revision.
    EXPECT_STREQ(m->get_active_revision_name(), "small");
    EXPECT_EQ(values(ACF_VARIABLE_TYPE_IP_TOOL_NAME), "bench tools;");
}

// ---- planning ----

TEST_F(Conversion, PlanningTable) {
    struct CASE {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* revision;
        const char* plan;
    };
    const std::string two_caps = "COMPILER_ACTION_POINTS { CAP_NAME = alpha; CAP_NAME = beta; }";
    const CASE cases[] = {
        {"no old project file: the named revision pairs its settings of that name",
         {{"rev.csf", "COMPILER_SETTINGS { FAMILY = F; }"}, {"rev.ssf", ""}}, "rev", "rev:rev+/rev+"},
        {"no old project file and no settings files", {}, "rev", "rev:rev+/rev+"},
        {"a simulator action point of its own name",
         {{"board.vornexa",
           "COMPILER_ACTION_POINTS { CAP_NAME = alpha; } SIMULATOR_ACTION_POINTS { SAP_NAME = alpha; }"},
          {"alpha.ssf", ""}},
         "", "alpha:alpha+/alpha+"},
        {"a project file named like an action point takes the next number",
         {{"board.vornexa", two_caps}, {"alpha.vpf", ""}, {"beta.vpf", ""}, {"beta1.vpf", ""}}, "",
         "alpha1:alpha+/ beta2:beta+/"},
        {"case twins take the file's spelling; the later gets a number",
         {{"board.vornexa", "COMPILER_ACTION_POINTS { CAP_NAME = Alu; CAP_NAME = ALU; }"}, {"alu.csf", ""}}, "",
         "alu:alu+/ alu1:alu+/"},
        {"twins without a file differ only in case: still numbered",
         {{"board.vornexa", "COMPILER_ACTION_POINTS { CAP_NAME = Alu; CAP_NAME = ALU; }"}}, "", "Alu:Alu+/ ALU1:ALU+/"},
        {"simulator only: its own compiler settings file",
         {{"board.vornexa", "SIMULATOR_ACTION_POINTS { SAP_NAME = sim; }"}, {"sim.csf", ""}}, "", "sim:sim+/sim+"},
        {"simulator only: the workspace's current compiler action point",
         {{"board.vornexa", two_caps + " SIMULATOR_ACTION_POINTS { SAP_NAME = sim; }"},
          {"board.vws", "x = 1\n  CurrentCAP  =  beta \n"},
          {"beta.csf", ""}},
         "", "alpha:alpha+/ beta:beta+/ sim:beta+/sim+"},
        {"simulator only: a lower-case key is not the current action point",
         {{"board.vornexa", two_caps + " SIMULATOR_ACTION_POINTS { SAP_NAME = sim; }"},
          {"board.vws", "currentcap = beta\n"}},
         "", "alpha:alpha+/ beta:beta+/ sim:alpha/sim+"},
        {"settings files no action point takes get no revision of their own unless listed",
         {{"board.vornexa", "COMPILER_ACTION_POINTS { CAP_NAME = alpha; }"}, {"other.csf", ""}}, "", "alpha:alpha+/"},
        {"names that cannot name a file of the directory are skipped",
         {{"board.vornexa", "COMPILER_ACTION_POINTS { CAP_NAME = ../outside; CAP_NAME = \"a;b\"; CAP_NAME = ok; }"}},
         "", "ok:ok+/"},
        {"an illegal revision without old project file plans nothing", {}, "../outside", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove(e.path());
        for (const auto& f : c.files) write(f.first, f.second);
        EXPECT_EQ(plan(c.revision), c.plan);
    }
}

TEST_F(Conversion, PairingBySimulatorUses) {
    ACF_ASSIGNMENT_FACTORY factory(local.get_storage());
    write("board.vornexa", "");
    write("cfg.csf", "");
    write("b.ssf", "");
    struct CASE {
        const char* what;
        std::vector<std::string> caps, saps;
        std::vector<std::pair<std::string, std::string>> uses;  // simulator action point, what it uses
        const char* plan;
    };
    const CASE cases[] = {
        {"own name and own use first", {"a", "b"}, {"b", "x"}, {{"x", "b"}, {"b", "b"}},
         "a:a+/ b:b+/b+ x:b+/x+"},
        // Simulator a uses b: b takes it; a keeps only the simulator name.
        {"a use of another action point", {"a", "b"}, {"a"}, {{"a", "b"}}, "a:a+/a b:b+/a"},
        {"own name without use", {"a"}, {"a"}, {{"a", ""}}, "a:a+/a+"},
        {"own name with another use is no pairing", {"a"}, {"a", "b"}, {{"a", "b"}, {"b", ""}},
         "a:a+/a a1:a+/a+ b:a/b+"},
        {"a use the project does not list, its file exists", {}, {"s"}, {{"s", "cfg"}}, "s:s(cfg)/s+"},
        {"a use of a listed action point", {"a"}, {"s"}, {{"s", "a"}}, "a:a+/s"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        CP conversion(&factory);
        ASSERT_TRUE(conversion.plan_revisions(dir + "/board.vornexa", ""));
        conversion.compiler_action_points() = c.caps;
        conversion.simulator_action_points() = c.saps;
        for (const auto& u : c.uses) {
            auto* info = new CP::ACF_SAP_USE_CAP_INFO;
            info->sap_name = u.first;
            info->use_cap = u.second;
            info->ssf_file = fs::exists(dir + "/" + u.first + ".ssf") ? dir + "/" + u.first + ".ssf" : "";
            conversion.simulator_uses().push_back(info);
        }
        conversion.build_cap_sap_info();
        conversion.add_sap_only_info();
        conversion.complete_cap_sap_info();
        EXPECT_EQ(dump(conversion), c.plan);
    }
}

TEST_F(Conversion, InternalErrors) {
    EXPECT_EQ(acftest::internal_error([] { CP c(nullptr); }), "acf_assignment_factory != NULL");
    ACF_ASSIGNMENT_FACTORY factory(local.get_storage());
    CP c(&factory);
    EXPECT_EQ(acftest::internal_error(
                  [&] { c.find_action_point_file_name(nullptr, FIO_EXTENSION_OLD_COMPILER_SETTINGS); }),
              "ap_name != NULL");
    EXPECT_EQ(acftest::internal_error(
                  [&] { c.read_old_settings_file(dir + "/", "x", ACF_FILE_TYPE_PROJECT_FILE, nullptr); }),
              "read_asgn_coll != NULL");
    ACF_ASSIGNMENT_LIST list;
    EXPECT_EQ(acftest::internal_error([&] { c.read_library_entity_settings_files(nullptr, &list); }),
              "psf_assignment_coll");
    EXPECT_EQ(acftest::internal_error([&] { c.enter_assignments(nullptr, &list); }), "acf_manager != NULL");
    EXPECT_EQ(acftest::internal_error([&] { c.delete_assignments(nullptr); }), "asgn_coll != NULL");
}

// ---- reading old settings ----

class ConversionReads : public Conversion {
protected:
    void SetUp() override {
        Conversion::SetUp();
        factory = new ACF_ASSIGNMENT_FACTORY(local.get_storage());
        conversion = new CP(factory);
        ASSERT_TRUE(conversion->plan_revisions(dir + "/board.vornexa", "board"));
    }
    void TearDown() override {
        conversion->delete_assignments(&list);
        conversion->delete_assignments(&entities);
        delete conversion;
        delete factory;
        Conversion::TearDown();
    }
    // "KEYWORD=value@entity" of each assignment of a list.
    static std::string text(const ACF_ASSIGNMENT_LIST& l) {
        std::string out;
        for (const ACF_ASSIGNMENT* a : l) {
            if (!out.empty()) out += " ";
            out += std::string(a->get_type() == ACF_VARIABLE_TYPE_NONE ? a->get_variable_string()
                                                                        : acf_get_variable_user_name(a->get_type())) +
                   "=" + a->get_unmodified_value(false);
            const char* entity = a->get_entity_name();
            if (entity && *entity) out += std::string("@") + entity;
        }
        return out;
    }
    ACF_ASSIGNMENT_FACTORY* factory = nullptr;
    CP* conversion = nullptr;
    ACF_ASSIGNMENT_LIST list, entities;
};

TEST_F(ConversionReads, ChipSettingsComeLast) {
    write("rev.csf",
          "CHIP(top) { DEVICE = VX01_F256; } DEFAULT_DEVICE_OPTIONS { ENABLE_COMPACT_REPORT_TABLE = On; }"
          " CHIP(top2) { DEVICE = VX01_F484; } COMPILER_SETTINGS { FAMILY = F; }");
    EXPECT_TRUE(conversion->read_old_settings_file(dir + "/", "rev", ACF_FILE_TYPE_COMPILER_SETTINGS_FILE, &list));
    EXPECT_EQ(text(list), "FAMILY=F ENABLE_COMPACT_REPORT_TABLE=ON DEVICE=VX01_F256 DEVICE=VX01_F484");
    for (const ACF_ASSIGNMENT* a : list)
        EXPECT_TRUE(a->get_section_identifier() == nullptr || *a->get_section_identifier() == '\0');
    // Missing: false, nothing read; a file that does not parse: true, 125050, nothing read.
    MSG_CAPTURE capture;
    EXPECT_FALSE(conversion->read_old_settings_file(dir + "/", "none", ACF_FILE_TYPE_COMPILER_SETTINGS_FILE, &list));
    write("broken.csf", "CHIP(top) { DEVICE = X;");
    EXPECT_TRUE(conversion->read_old_settings_file(dir + "/", "broken", ACF_FILE_TYPE_COMPILER_SETTINGS_FILE, &list));
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(posted(capture), (std::vector<std::string>{"125050:0"}));
    // A file found under another spelling of its name.
    write("Mixed.CSF", "COMPILER_SETTINGS { FAMILY = G; }");
    EXPECT_TRUE(conversion->read_old_settings_file(dir + "/", "mixed", ACF_FILE_TYPE_COMPILER_SETTINGS_FILE, &list));
    EXPECT_EQ(list.size(), 5u);
}

TEST_F(ConversionReads, LibraryEntitySettingsFiles) {
    // Libraries are named relative to the project directory, in the
    // spelling of the value (a directory list is text, not on/off).
    for (const char* d : {"LIB_A", "LIB_B", "LIB_C", "LIB_D", "lib_e"}) fs::create_directory(dir + "/" + d);
    vxtest::write_file(dir + "/lib_e/shift.esf", "OPTIONS_FOR_NODES_AND_ENTITIES { n : MESSAGE_DISABLE = 4; }");
    vxtest::write_file(dir + "/LIB_A/alu.esf", "OPTIONS_FOR_NODES_AND_ENTITIES { n : MESSAGE_DISABLE = 1; }");
    vxtest::write_file(dir + "/LIB_B/fifo.esf", "OPTIONS_FOR_NODES_AND_ENTITIES { n : MESSAGE_DISABLE = 2; }");
    vxtest::write_file(dir + "/LIB_C/rest.esf", "OPTIONS_FOR_NODES_AND_ENTITIES { n : MESSAGE_DISABLE = 3; }");
    write("LIB_FILE", "");
    struct CASE {
        std::string value;
        bool found;
        const char* read;
    };
    const CASE cases[] = {
        {"LIB_A;LIB_B/;", true, "MESSAGE_DISABLE=1@alu MESSAGE_DISABLE=2@fifo"},
        // The text after the last ";" is no library; nor is a list without one.
        {"LIB_A;LIB_C", true, "MESSAGE_DISABLE=1@alu"},
        {"lib_e;", true, "MESSAGE_DISABLE=4@shift"},
        {"LIB_E;", false, ""},
        {"LIB_C", false, ""},
        // Empty pieces, a directory without entity files, a missing one and a file.
        {";;LIB_D;NO_SUCH_DIR;LIB_FILE;", false, ""},
        {"", false, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        ACF_ASSIGNMENT_LIST project;
        project.push_back(factory->create_assignment(ACF_VARIABLE_TYPE_NONDEFAULT_LIBS, nullptr, nullptr, nullptr,
                                                     c.value.c_str(), nullptr, false));
        EXPECT_EQ(conversion->read_library_entity_settings_files(&project, &entities), c.found);
        EXPECT_EQ(text(entities), c.read);
        conversion->delete_assignments(&project);
        conversion->delete_assignments(&entities);
    }
}

TEST_F(ConversionReads, TopLevelEntity) {
    write("top.esf", "OPTIONS_FOR_NODES_AND_ENTITIES { n : MESSAGE_DISABLE = 1; }");
    write("Top.esf", "OPTIONS_FOR_NODES_AND_ENTITIES { m : MESSAGE_DISABLE = 2; }");
    write("alu.esf", "OPTIONS_FOR_NODES_AND_ENTITIES { k : MESSAGE_DISABLE = 3; }");
    ASSERT_TRUE(conversion->read_entity_settings_files(dir + "/board.vornexa", &entities));
    EXPECT_EQ(text(entities), "MESSAGE_DISABLE=2@Top MESSAGE_DISABLE=3@alu MESSAGE_DISABLE=1@top");
    // No entity of the exact name: those equal ignoring case take it.
    conversion->resolve_top_level_entity(&list, &entities, "|TOP");
    EXPECT_EQ(text(list), "TOP_LEVEL_ENTITY=|TOP");
    EXPECT_EQ(text(entities), "MESSAGE_DISABLE=2@TOP MESSAGE_DISABLE=3@alu MESSAGE_DISABLE=1@TOP");
    // A ROOT of the revision's own settings stands against the name.
    conversion->resolve_top_level_entity(&list, &entities, "alu");
    EXPECT_EQ(text(list), "TOP_LEVEL_ENTITY=|TOP");
    // An entity of the exact name exists: the others keep their spelling.
    conversion->delete_assignments(&list);
    conversion->delete_assignments(&entities);
    ASSERT_TRUE(conversion->read_entity_settings_files(dir + "/board.vornexa", &entities));
    conversion->resolve_top_level_entity(&list, &entities, "top");
    EXPECT_EQ(text(entities), "MESSAGE_DISABLE=2@Top MESSAGE_DISABLE=3@alu MESSAGE_DISABLE=1@top");
    // Without a name: the project's base name, not its path.
    conversion->delete_assignments(&list);
    conversion->resolve_top_level_entity(&list, &entities, "");
    EXPECT_EQ(text(list), "TOP_LEVEL_ENTITY=board");
}

// ---- writing revisions ----

TEST_F(Conversion, RevisionNamedOrPlannedIsTheTopLevelEntity) {
    struct CASE {
        bool old_project;
        const char* revision;
        const char* entity;
    };
    for (const CASE& c : {CASE{true, "", "alpha"}, CASE{false, "given", "given"}}) {
        SCOPED_TRACE(c.revision);
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove(e.path());
        if (c.old_project) write("board.vornexa", "COMPILER_ACTION_POINTS { CAP_NAME = alpha; }");
        write(std::string(c.old_project ? "alpha" : c.revision) + ".csf", "COMPILER_SETTINGS { FAMILY = F; }");
        ASSERT_TRUE(local.convert_project(dir + "/board.vornexa", c.revision));
        const std::string vsf = read(std::string(c.old_project ? "alpha" : c.revision) + ".vsf");
        EXPECT_NE(vsf.find(std::string("TOP_LEVEL_ENTITY ") + c.entity), std::string::npos) << vsf;
    }
}

TEST_F(Conversion, ExistingSettingsFiles) {
    write("board.vornexa", "COMPILER_ACTION_POINTS { CAP_NAME = alpha; CAP_NAME = beta; }");
    write("alpha.csf", "COMPILER_SETTINGS { FAMILY = F; }");
    write("alpha.vsf", "# replaced\n");
    write("beta.vsf", "# kept\n");
    write("board.vpf", "");  // an empty project file lists nothing
    MSG_CAPTURE capture;
    // With old settings (alpha.csf and the project file) the settings file
    // is replaced and nothing else is left behind.
    ASSERT_TRUE(local.convert_project(dir + "/board.vornexa", ""));
    EXPECT_EQ(read("alpha.vsf").find("# replaced"), std::string::npos);
    EXPECT_NE(read("alpha.vsf").find("FAMILY F"), std::string::npos);
    // beta has the old project file's settings too, so it is rewritten.
    EXPECT_EQ(read("beta.vsf").find("# kept"), std::string::npos);
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"alpha.csf", "alpha.vsf", "beta.vsf", "board.vornexa", "board.vpf"}));

    // No old settings at all (no old project file, no settings files of the
    // revision): an existing settings file is only moved to the top.
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) fs::remove(e.path());
    write("gamma.vsf", "# kept\n");
    write("board.vpf", "PROJECT_REVISION = \"other\"\n");
    EXPECT_FALSE(local.convert_project(dir + "/board.vornexa", "gamma"));
    EXPECT_EQ(read("gamma.vsf"), "# kept\n");
    std::list<std::string> listed;
    process_manager()->get_list_of_revisions_for_project((dir + "/board.vpf").c_str(), &listed);
    EXPECT_EQ(listed, (std::list<std::string>{"gamma", "other"}));
    // And without a settings file nothing is written at all.
    EXPECT_FALSE(local.convert_project(dir + "/board.vornexa", "delta"));
    EXPECT_FALSE(exists("delta.vsf"));
}

TEST_F(Conversion, ASettingsFileIsPutBackWhenItsRevisionIsNotWritten) {
    // A directory no manager opens a project in: no revision is written.
    const std::string sub = dir + "/it's";
    fs::create_directory(sub);
    vxtest::write_file(sub + "/board.vornexa", "COMPILER_ACTION_POINTS { CAP_NAME = alpha; }");
    vxtest::write_file(sub + "/alpha.csf", "COMPILER_SETTINGS { FAMILY = F; }");
    vxtest::write_file(sub + "/alpha.vsf", "# kept\n");
    ACF_ASSIGNMENT_FACTORY factory(local.get_storage());
    MSG_CAPTURE capture;
    EXPECT_FALSE(CP(&factory).convert_project(sub + "/board.vornexa", ""));
    EXPECT_EQ(vxtest::read_file(sub + "/alpha.vsf"), "# kept\n");
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(sub)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha.csf", "alpha.vsf", "board.vornexa"}));
    for (const std::string& p : posted(capture)) EXPECT_NE(p, "125059:0");
}

TEST_F(Conversion, LockedOrOpenManagerConvertsNothing) {
    copy_fixture();
    const std::string open_dir = vxtest::make_temp_dir("acf_conversion_open");
    for (const char* f : {"chip.vpf", "rev_a.vsf", "rev_b.vsf"})
        vxtest::write_file(open_dir + "/" + f, vxtest::read_file(k_data + "project/two_revisions/" + f));
    // A project open in the manager: its entry point refuses.
    ASSERT_EQ(ES::NO_ERROR_STATUS, local.open_project(open_dir, "chip", "rev_a", false, false, false, false, false));
    EXPECT_FALSE(local.convert_project(dir + "/board.vornexa", ""));
    EXPECT_TRUE(local.close_project(false));
    // The process-wide manager read- or write-locked: the conversion refuses.
    ACF_MANAGER* m = process_manager();
    ASSERT_EQ(ES::NO_ERROR_STATUS, m->open_project(open_dir, "chip", "rev_a", false, false, false, false, false));
    ASSERT_TRUE(m->read_lock());
    EXPECT_FALSE(local.convert_project(dir + "/board.vornexa", ""));
    m->read_unlock();
    ASSERT_TRUE(m->write_lock(false));
    EXPECT_FALSE(local.convert_project(dir + "/board.vornexa", ""));
    m->write_unlock(false);
    EXPECT_FALSE(exists("board.vpf"));
    EXPECT_FALSE(exists("fast.vsf"));
    // A relative path, or no old project file and no revision: nothing.
    EXPECT_FALSE(local.convert_project("board.vornexa", ""));
    EXPECT_FALSE(local.convert_project(dir + "/none.vornexa", ""));
    EXPECT_FALSE(exists("board.vpf"));
    // Unlocked: the same call converts.
    EXPECT_TRUE(local.convert_project(dir + "/board.vornexa", ""));
}

// ---- the revisions of an old project file ----

TEST_F(Conversion, RevisionsListedByAnOldProjectFile) {
    copy_fixture();
    std::list<std::string> listed{"Small"};
    process_manager()->get_list_of_revisions_for_project((dir + "/board.vornexa").c_str(), &listed);
    EXPECT_EQ(listed, (std::list<std::string>{"Small", "fast", "timing"}));
    write("odd.vornexa",
          "SIMULATOR_ACTION_POINTS { SAP_NAME = s1; } COMPILER_ACTION_POINTS { CAP_NAME = c1; CAP_NAME = \"x/y\"; }");
    listed.clear();
    process_manager()->get_list_of_revisions_for_project((dir + "/odd.vornexa").c_str(), &listed);
    EXPECT_EQ(listed, (std::list<std::string>{"c1", "s1"}));
    write("broken.vornexa", "COMPILER_ACTION_POINTS { CAP_NAME = c1;");
    listed.clear();
    process_manager()->get_list_of_revisions_for_project((dir + "/broken.vornexa").c_str(), &listed);
    EXPECT_TRUE(listed.empty());
}

// ---- importing old settings into a revision being created ----

TEST_F(Conversion, ImportIntoANewRevision) {
    write("chip.psf", "DEFAULT_LOGIC_OPTIONS { IP_TOOL_NAME = imported; }");
    write("chip.csf", "COMPILER_SETTINGS { FAMILY = \"Tornal IV GX\"; }");
    ACF_MANAGER* m = process_manager();
    // A manager not write-locked imports nothing.
    {
        ACF_ASSIGNMENT_FACTORY factory(local.get_storage());
        CP(&factory).import_old_settings_files("chip", dir + "/fresh.vsf");
    }
    // Another manager's opening imports nothing, not into the revision the
    // process-wide manager holds write-locked either.
    const std::string open_dir = vxtest::make_temp_dir("acf_conversion_open");
    for (const char* f : {"chip.vpf", "rev_a.vsf", "rev_b.vsf"})
        vxtest::write_file(open_dir + "/" + f, vxtest::read_file(k_data + "project/two_revisions/" + f));
    ASSERT_EQ(ES::NO_ERROR_STATUS, m->open_project(open_dir, "chip", "rev_a", false, false, false, false, false));
    ASSERT_TRUE(m->write_lock(false));
    ASSERT_EQ(ES::NO_ERROR_STATUS, local.open_project(dir, "chip", "fresh", false, true, false, false, false));
    m->write_unlock(false);
    EXPECT_EQ(values(ACF_VARIABLE_TYPE_IP_TOOL_NAME), "");
    ASSERT_TRUE(m->close_project(false));
    // Opening a revision without settings file takes the old settings of
    // the project's name.
    ASSERT_EQ(ES::NO_ERROR_STATUS, m->open_project(dir, "chip", "fresh", false, true, false, false, false));
    EXPECT_EQ(values(ACF_VARIABLE_TYPE_IP_TOOL_NAME), "imported;");
    EXPECT_EQ(values(ACF_VARIABLE_TYPE_FAMILY), "Tornal IV GX;");
    // A revision that has its settings file imports nothing.
    vxtest::write_file(dir + "/kept.vsf", "set_global_assignment -name IP_TOOL_NAME own\n");
    ASSERT_TRUE(m->close_project(false));
    ASSERT_EQ(ES::NO_ERROR_STATUS, m->open_project(dir, "chip", "kept", false, true, false, false, false));
    EXPECT_EQ(values(ACF_VARIABLE_TYPE_IP_TOOL_NAME), "own;");
}

// Opened to be committed at once: the imported revision is written, then
// read again from its new file (its assignments are the file's), once.
TEST_F(Conversion, ImportedRevisionCommittedAndReadAgain) {
    write("chip.psf", "DEFAULT_LOGIC_OPTIONS { IP_TOOL_NAME = imported; }");
    write("chip.csf", "COMPILER_SETTINGS { FAMILY = \"Tornal IV GX\"; }");
    ACF_MANAGER* m = process_manager();
    ASSERT_EQ(ES::NO_ERROR_STATUS, m->open_project(dir, "chip", "fresh", false, true, false, true, false));
    const std::string vsf = read("fresh.vsf");
    EXPECT_NE(vsf.find("set_global_assignment -name IP_TOOL_NAME imported"), std::string::npos) << vsf;
    EXPECT_NE(vsf.find("set_global_assignment -name FAMILY \"Tornal IV GX\"\n"), std::string::npos) << vsf;
    EXPECT_NE(read("chip.vpf").find("PROJECT_REVISION = \"fresh\""), std::string::npos);
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_IP_TOOL_NAME);
    ASSERT_TRUE(m->read_lock());
    ACF_ASSIGNMENT_LIST out;
    m->get_global_assignment_coll(&p, &out, false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_STREQ(out.front()->get_value(false), "imported");
    EXPECT_EQ(FIO_PATH(out.front()->get_acf_file_name()).filename(), "fresh.vsf");
    m->read_unlock();
    ASSERT_TRUE(m->close_project(true));
    EXPECT_EQ(read("fresh.vsf"), vsf);  // nothing left to write

    // A revision whose file cannot be written (its directory is missing)
    // opens with what was imported in memory; it is not read again and again.
    // The failed writes are told (125002, the project and settings files).
    const std::string missing = dir + "/no_such_dir";
    MSG_CAPTURE capture;
    ASSERT_EQ(ES::NO_ERROR_STATUS, m->open_project(missing, "chip", "fresh", false, true, false, true, false));
    EXPECT_TRUE(m->is_project_open());
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(posted(capture), (std::vector<std::string>{"125002:0", "125002:0"}));
    ASSERT_TRUE(m->close_project(false));
}

}  // namespace
