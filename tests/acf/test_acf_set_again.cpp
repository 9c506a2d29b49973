// Tests of assignments set again and removed in an open revision: a
// disabled assignment set again (through the C++ API and through the
// shell's command words) stays one assignment with the last value and
// state, written as one line; a removed assignment stays out of the next
// commit whatever reads make its default meanwhile; and the value index of
// list variables answers as the walk of the whole key would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_manager.h"
#include "acf_manager_storage_real.h"
#include "acf_maps.h"
#include "acf_no_project.h"
#include "acf_revision_manager.h"
#include "acf_test_storage.h"
#include "basicutil.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace {

using RM = ACF_REVISION_MANAGER;
using STORAGE = ACF_MANAGER_STORAGE_REAL;

// A revision rev_a in a directory of the build tree, write-locked.
class REVISION {
public:
    explicit REVISION(const std::string& tag, const std::string& text = "") {
        dir = vxtest::make_temp_dir(tag.c_str());
        gen_test_set_module_path(dir.c_str());  // no installation file
        settings = dir + "/rev_a.vsf";
        vxtest::write_file(settings, text);
        open();
    }
    ~REVISION() {
        close();
        gen_test_set_module_path(nullptr);
    }
    void open() {
        storage = new STORAGE((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
        manager = new RM(storage);
        EXPECT_TRUE(manager->write_lock(true));
    }
    void close() {
        if (storage != nullptr) {
            std::string why;
            EXPECT_TRUE(storage->verify_invariants(&why)) << why;
            if (storage->is_write_locked()) storage->write_unlock();
        }
        delete manager;
        delete storage;
        manager = nullptr;
        storage = nullptr;
    }
    bool commit() { return storage->write_settings_files(true, true); }
    void reopen() {
        close();
        open();
    }
    // The lines of the settings file that name `keyword`.
    std::vector<std::string> lines_naming(const std::string& keyword) const {
        std::vector<std::string> found;
        for (const std::string& line : vxtest::split(vxtest::read_file(settings), '\n'))
            if (line.find(" " + keyword + " ") != std::string::npos) found.push_back(line);
        return found;
    }
    // Every assignment of the index (disabled ones too, removed ones not)
    // of the variable or, for NONE, of the freeform keyword.
    std::vector<ACF_ASSIGNMENT*> held(ACF_VARIABLE_TYPE_ENUM variable, const char* keyword) const {
        std::vector<ACF_ASSIGNMENT*> found;
        for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* e : storage->get_asgn_storage()->file_order()) {
            ACF_ASSIGNMENT* a = e->m_assignment;
            if (a == nullptr || a->is_removed() || a->get_type() != variable) continue;
            if (variable == ACF_VARIABLE_TYPE_NONE && std::string(a->get_variable_string()) != keyword) continue;
            found.push_back(a);
        }
        return found;
    }
    std::string dir, settings;
    STORAGE* storage = nullptr;
    RM* manager = nullptr;
};

class AcfSetAgainTest : public ::testing::Test {
protected:
    void SetUp() override {
        acftest::setup_without_project();
        gen_set_project_library_paths(nullptr);
    }
};

// ---- a disabled assignment set again -------------------------------------------------------------

struct SET_STEP {
    const char* value;
    bool disabled;
};

struct SET_AGAIN_CASE {
    const char* name;
    const char* keyword;  // a variable's user name, or a freeform keyword (set_parameter)
    bool freeform;
    std::vector<SET_STEP> steps;
    const char* line;  // the one line written
};

std::string set_again_name(const ::testing::TestParamInfo<std::pair<SET_AGAIN_CASE, bool>>& info) {
    return std::string(info.param.first.name) + (info.param.second ? "_shell" : "_api");
}

class AcfSetAgain : public AcfSetAgainTest, public ::testing::WithParamInterface<std::pair<SET_AGAIN_CASE, bool>> {};

TEST_P(AcfSetAgain, OneAssignmentKeepsTheLastValueAndState) {
    const SET_AGAIN_CASE& c = GetParam().first;
    const bool shell = GetParam().second;
    REVISION r("acf_set_again");
    const ACF_VARIABLE_TYPE_ENUM variable =
        c.freeform ? ACF_VARIABLE_TYPE_NONE : acf_user_name_to_variable_type_enum(c.keyword);
    for (const SET_STEP& step : c.steps) {
        if (shell) {
            std::vector<const char*> words{c.freeform ? "set_parameter" : "set_global_assignment", "-name",
                                           c.keyword, step.value};
            if (step.disabled) words.push_back("-disable");
            std::string error;
            ASSERT_TRUE(acf_storage_assignment_words(r.storage, static_cast<int>(words.size()), words.data(), &error))
                << error;
        } else {
            ACF_MGR_INPUT_PARAMETERS p;
            if (c.freeform) p.set_variable_string(c.keyword);
            else p.set_variable_type(variable);
            p.set_value_string(step.value);
            p.set_is_ignored(step.disabled);
            ASSERT_NE(nullptr, c.freeform ? r.manager->set_freeform_assignment(&p) : r.manager->set_global_assignment(&p));
        }
        const std::vector<ACF_ASSIGNMENT*> now = r.held(variable, c.keyword);
        ASSERT_EQ(1u, now.size()) << "after setting " << step.value;
        EXPECT_STREQ(step.value, now.front()->get_unmodified_value(true));
        EXPECT_EQ(step.disabled, now.front()->is_ignored());
    }
    ASSERT_TRUE(r.commit());
    EXPECT_EQ(std::vector<std::string>{c.line}, r.lines_naming(c.keyword));
    // Read back: the same one assignment.
    r.reopen();
    const std::vector<ACF_ASSIGNMENT*> read = r.held(variable, c.keyword);
    ASSERT_EQ(1u, read.size());
    EXPECT_STREQ(c.steps.back().value, read.front()->get_unmodified_value(true));
    EXPECT_EQ(c.steps.back().disabled, read.front()->is_ignored());
}

const SET_AGAIN_CASE k_set_again_cases[] = {
    {"DisabledTwiceThenEnabled", "dp", true, {{"one", true}, {"two", true}, {"three", false}},
     "set_parameter -name dp three"},
    {"DisabledThenSetDisabledAgain", "dp", true, {{"one", true}, {"two", true}}, "set_parameter -name dp two -disable"},
    {"EnabledThenDisabled", "dp", true, {{"one", false}, {"two", true}}, "set_parameter -name dp two -disable"},
    {"DisabledThenTheSameValueEnabled", "dp", true, {{"one", true}, {"one", false}}, "set_parameter -name dp one"},
    {"GlobalDisabledThenEnabledWithAnotherValue", "IP_TOOL_NAME", false, {{"alpha", true}, {"beta", false}},
     "set_global_assignment -name IP_TOOL_NAME beta"},
    {"GlobalDisabledTwice", "IP_TOOL_NAME", false, {{"alpha", true}, {"beta", true}},
     "set_global_assignment -name IP_TOOL_NAME beta -disable"},
    // A list entry is its value: the disabled file set again is that entry.
    {"ListEntryDisabledThenEnabled", "VERILOG_FILE", false, {{"core.v", true}, {"core.v", false}},
     "set_global_assignment -name VERILOG_FILE core.v"},
};

std::vector<std::pair<SET_AGAIN_CASE, bool>> both_ways() {
    std::vector<std::pair<SET_AGAIN_CASE, bool>> all;
    for (const SET_AGAIN_CASE& c : k_set_again_cases)
        for (bool shell : {false, true}) all.emplace_back(c, shell);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Sequences, AcfSetAgain, ::testing::ValuesIn(both_ways()), set_again_name);

// ---- a removed assignment stays out of the next commit ---------------------------------------------

enum READ_KIND { NO_READ, GLOBAL_TEXT, GLOBAL_POINTER, GLOBAL_BOOL, GLOBAL_COLLECTION, STORAGE_POINTER, TWICE };

struct REMOVAL_CASE {
    const char* name;
    READ_KIND read;
    bool by_value;  // removed by a query with its value, else by the variable alone
};

class AcfRemovedStaysRemoved : public AcfSetAgainTest, public ::testing::WithParamInterface<REMOVAL_CASE> {};

// What a read of SAFE_STATE_MACHINE answers (the default, OFF, once removed).
std::string read_once(REVISION& r, READ_KIND kind) {
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_SAFE_STATE_MACHINE);
    switch (kind) {
        case NO_READ: return "OFF";
        case GLOBAL_TEXT: return r.manager->get_global_assignment(&p);
        case GLOBAL_POINTER: {
            const ACF_ASSIGNMENT* a = r.manager->get_global_assignment_ptr(&p);
            return a ? a->get_unmodified_value(false) : "(none)";
        }
        case GLOBAL_BOOL: return r.manager->get_global_bool_assignment(&p) ? "ON" : "OFF";
        case GLOBAL_COLLECTION: {
            ACF_ASSIGNMENT_LIST coll;
            r.manager->get_global_assignment_coll(&p, &coll, true);
            return coll.size() == 1 ? coll.front()->get_unmodified_value(false) : std::to_string(coll.size());
        }
        case STORAGE_POINTER: {
            const ACF_ASSIGNMENT* a = r.storage->get_assignment_ptr(&p, true, false, true);
            return a ? a->get_unmodified_value(false) : "(none)";
        }
        case TWICE: {
            const std::string first = read_once(r, GLOBAL_TEXT);
            return first == read_once(r, GLOBAL_POINTER) ? first : "differs";
        }
    }
    return "";
}

TEST_P(AcfRemovedStaysRemoved, TheNextCommitHasNoLineOfIt) {
    const REMOVAL_CASE& c = GetParam();
    REVISION r("acf_removed_stays");
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_SAFE_STATE_MACHINE);
    p.set_value_string("on");
    p.set_comments("mine");
    ASSERT_NE(nullptr, r.manager->set_global_assignment(&p));
    ASSERT_TRUE(r.commit());
    ASSERT_EQ(std::vector<std::string>{"set_global_assignment -name SAFE_STATE_MACHINE ON -comment mine"},
              r.lines_naming("SAFE_STATE_MACHINE"));

    ACF_MGR_INPUT_PARAMETERS removal;
    removal.set_variable_type(ACF_VARIABLE_TYPE_SAFE_STATE_MACHINE);
    if (c.by_value) removal.set_value_string("ON");
    ASSERT_TRUE(r.manager->remove_global_assignment(&removal));
    EXPECT_EQ("OFF", read_once(r, c.read));
    ASSERT_TRUE(r.commit());
    EXPECT_TRUE(r.lines_naming("SAFE_STATE_MACHINE").empty()) << vxtest::read_file(r.settings);
    // Nor in a commit after that, nor once read back.
    EXPECT_EQ("OFF", read_once(r, c.read));
    ASSERT_TRUE(r.commit());
    EXPECT_TRUE(r.lines_naming("SAFE_STATE_MACHINE").empty());
    r.reopen();
    EXPECT_EQ("OFF", read_once(r, GLOBAL_TEXT));

    // Set again, it is written again, as now set.
    p.set_comments(nullptr);
    ASSERT_NE(nullptr, r.manager->set_global_assignment(&p));
    ASSERT_TRUE(r.commit());
    EXPECT_EQ(std::vector<std::string>{"set_global_assignment -name SAFE_STATE_MACHINE ON"},
              r.lines_naming("SAFE_STATE_MACHINE"));
}

const REMOVAL_CASE k_removal_cases[] = {
    {"NoRead", NO_READ, false},
    {"GlobalText", GLOBAL_TEXT, false},
    {"GlobalTextAfterRemovalByValue", GLOBAL_TEXT, true},
    {"GlobalPointer", GLOBAL_POINTER, false},
    {"GlobalBool", GLOBAL_BOOL, false},
    {"GlobalCollectionWithDefaults", GLOBAL_COLLECTION, false},
    {"StoragePointerWithDefault", STORAGE_POINTER, true},
    {"TwoReads", TWICE, false},
};

INSTANTIATE_TEST_SUITE_P(ReadKinds, AcfRemovedStaysRemoved, ::testing::ValuesIn(k_removal_cases),
                         [](const ::testing::TestParamInfo<REMOVAL_CASE>& info) { return info.param.name; });

// ---- the value index of list variables -----------------------------------------------------------

// A list of files set, set again, disabled, renamed, removed and revived:
// every lookup answers what the walk of the whole key answers, the file
// keeps one line per live entry in the order set, and the index's filing
// stays in step with each assignment (checked by verify_invariants).
TEST_F(AcfSetAgainTest, AListOfFilesAnswersAsTheWalkOfItsKey) {
    REVISION r("acf_list_index");
    auto set_file = [&](const char* value, bool disabled = false, const char* library = nullptr) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_VERILOG_FILE);
        p.set_value_string(value);
        p.set_is_ignored(disabled);
        if (library) p.add_argument(ACF_ARGUMENT_TYPE_LIBRARY, library);
        return r.manager->set_global_assignment(&p);
    };
    auto remove_file = [&](const char* value) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_VERILOG_FILE);
        p.set_value_string(value);
        return r.manager->remove_global_assignment(&p);
    };
    auto find_file = [&](const char* value) -> const ACF_ASSIGNMENT* {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_VERILOG_FILE);
        p.set_value_string(value);
        return r.storage->get_assignment_ptr(&p, true, false, false);
    };
    std::string why;
    ACF_ASSIGNMENT* a = set_file("a.v");
    ACF_ASSIGNMENT* b = set_file("B.v");
    ACF_ASSIGNMENT* c = set_file("c.v");
    ASSERT_TRUE(a && b && c);
    // File names compare byte for byte; a second set of one is that one.
    EXPECT_EQ(b, find_file("B.v"));
    EXPECT_EQ(b, set_file("B.v"));
    EXPECT_EQ(nullptr, find_file("b.v"));
    EXPECT_EQ(nullptr, find_file("d.v"));
    // With a library the entry has a key of its own; without, the removal
    // by value takes both, in key order.
    ACF_ASSIGNMENT* in_lib = set_file("a.v", false, "lib1");
    ASSERT_NE(nullptr, in_lib);
    EXPECT_NE(a, in_lib);
    EXPECT_TRUE(r.storage->verify_invariants(&why)) << why;
    EXPECT_TRUE(remove_file("a.v"));
    EXPECT_TRUE(a->is_removed());
    EXPECT_TRUE(in_lib->is_removed());
    EXPECT_EQ(nullptr, find_file("a.v"));
    // A removed entry set again is the same object, back live.
    EXPECT_EQ(a, set_file("a.v"));
    EXPECT_FALSE(a->is_removed());
    // Disabled, the entry is still that entry; read without the actual
    // value it answers the variable's default, so a lookup by value misses it.
    EXPECT_EQ(c, set_file("c.v", true));
    EXPECT_TRUE(c->is_ignored());
    EXPECT_EQ(nullptr, find_file("c.v"));
    EXPECT_TRUE(r.storage->verify_invariants(&why)) << why;
    EXPECT_EQ(c, set_file("c.v"));
    EXPECT_EQ(c, find_file("c.v"));
    EXPECT_TRUE(r.storage->verify_invariants(&why)) << why;
    ASSERT_TRUE(r.commit());
    EXPECT_EQ((std::vector<std::string>{"set_global_assignment -name VERILOG_FILE a.v",
                                        "set_global_assignment -name VERILOG_FILE B.v",
                                        "set_global_assignment -name VERILOG_FILE c.v"}),
              r.lines_naming("VERILOG_FILE"));
    r.reopen();
    EXPECT_EQ(3u, r.held(ACF_VARIABLE_TYPE_VERILOG_FILE, nullptr).size());
    EXPECT_NE(nullptr, find_file("B.v"));
    EXPECT_TRUE(remove_file("B.v"));
    EXPECT_EQ(nullptr, find_file("B.v"));
    ASSERT_TRUE(r.commit());
    EXPECT_EQ((std::vector<std::string>{"set_global_assignment -name VERILOG_FILE a.v",
                                        "set_global_assignment -name VERILOG_FILE c.v"}),
              r.lines_naming("VERILOG_FILE"));
}

// A list entry changed through its own setters (as readers and converters
// change assignments) is filed again at once: the lookup by value finds it
// under what it now holds and no longer under what it held.
struct REFILE_CASE {
    const char* name;
    void (*change)(ACF_ASSIGNMENT*);
    const char* found_by;  // the value a lookup finds it by, or null
    const char* missed_by;  // a value a lookup no longer finds it by
};

const REFILE_CASE k_refile_cases[] = {
    {"NewValue", [](ACF_ASSIGNMENT* a) { ACF_ASSIGNMENT_TEST_ACCESS::set_value(a, "renamed.v"); }, "renamed.v",
     "first.v"},
    {"Disabled", [](ACF_ASSIGNMENT* a) { a->set_ignore_status(true); }, nullptr, "first.v"},
    {"DisabledAndEnabledAgain",
     [](ACF_ASSIGNMENT* a) {
         a->set_ignore_status(true);
         a->set_ignore_status(false);
     },
     "first.v", "renamed.v"},
};

TEST_F(AcfSetAgainTest, AListEntryChangedByItsSettersIsFiledAgain) {
    for (const REFILE_CASE& c : k_refile_cases) {
        SCOPED_TRACE(c.name);
        REVISION r("acf_list_refile");
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_VERILOG_FILE);
        p.set_value_string("first.v");
        ACF_ASSIGNMENT* a = r.manager->set_global_assignment(&p);
        p.set_value_string("second.v");
        ASSERT_NE(nullptr, r.manager->set_global_assignment(&p));
        ASSERT_NE(nullptr, a);
        c.change(a);
        std::string why;
        EXPECT_TRUE(r.storage->verify_invariants(&why)) << why;
        auto find = [&](const char* value) {
            ACF_MGR_INPUT_PARAMETERS q;
            q.set_variable_type(ACF_VARIABLE_TYPE_VERILOG_FILE);
            q.set_value_string(value);
            return r.storage->get_asgn_storage()->holds(a)
                       ? const_cast<ACF_ASGN_STORAGE*>(r.storage->get_asgn_storage())
                             ->get_assignment_ptr(&q, acf_neutral_filters(), false, true, false)
                       : nullptr;
        };
        if (c.found_by) {
            EXPECT_EQ(a, find(c.found_by));
        }
        EXPECT_NE(a, find(c.missed_by));
        // The disabled entry is found with the actual value asked for.
        if (std::string(c.name) == "Disabled") {
            ACF_MGR_INPUT_PARAMETERS q;
            q.set_variable_type(ACF_VARIABLE_TYPE_VERILOG_FILE);
            q.set_value_string("first.v");
            EXPECT_EQ(a, const_cast<ACF_ASGN_STORAGE*>(r.storage->get_asgn_storage())
                             ->get_assignment_ptr(&q, acf_neutral_filters(), true, true, false));
        }
    }
}

}  // namespace
