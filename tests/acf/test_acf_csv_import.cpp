// Importing assignments from CSV pin tables into a revision's storage: the
// header columns, named assignments and variable columns, quoting, disabled
// lines, error and skipped lines with their messages, missing files, the
// write lock the import takes itself, and collecting without applying.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "acf_csv_reader.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage_real.h"
#include "acf_no_project.h"
#include "acf_revision_manager.h"
#include "acf_test_storage.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace {

using RM = ACF_REVISION_MANAGER;

class AcfCsvImport : public ::testing::Test {
protected:
    void SetUp() override {
        previous = acf_catalogue_set_manager(&no_project);
        dir = vxtest::make_temp_dir("acf_csv");
        storage = new ACF_MANAGER_STORAGE_REAL((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
        manager = new RM(storage);
        ASSERT_TRUE(storage->write_lock(true));
    }
    void TearDown() override {
        if (storage->is_write_locked()) storage->write_unlock();
        delete storage;
        delete manager;
        acf_catalogue_set_manager(previous);
    }
    bool import(const std::string& text, ACF_READ_OPTIONS o = apply()) {
        path = dir + "/pins.csv";
        vxtest::write_file(path, text);
        return storage->read_assignment_setting_file(path.c_str(), false, &o);
    }
    static ACF_READ_OPTIONS apply() {
        ACF_READ_OPTIONS o;
        o.apply = true;
        return o;
    }
    ACF_ASSIGNMENT* instance(ACF_VARIABLE_TYPE_ENUM v, const char* to) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        p.set_to(to);
        return storage->get_assignment_ptr(&p, false, false, false);
    }
    std::string value(ACF_VARIABLE_TYPE_ENUM v, const char* to) {
        const ACF_ASSIGNMENT* a = instance(v, to);
        return a ? a->get_value(true) : "<none>";
    }
    // "id:sub-message count" of each posted message.
    static std::vector<std::string> posted(const MSG_CAPTURE& capture) {
        std::vector<std::string> out;
        for (const MSG_POSTED& m : capture.posted())
            out.push_back(std::to_string(m.id) + ":" + std::to_string(m.sub_messages.size()));
        return out;
    }

    acftest::NO_PROJECT no_project;
    ACF_CATALOGUE_MANAGER* previous = nullptr;
    std::string dir, path;
    ACF_MANAGER_STORAGE_REAL* storage = nullptr;
    RM* manager = nullptr;
};

TEST_F(AcfCsvImport, VariableColumnsWithoutAssignmentName) {
    MSG_CAPTURE capture;
    EXPECT_TRUE(import("To,Location,I/O Standard\npin_a,PIN_1,periphery_clock\r\npin_b,PIN_2,\n"));
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_LOCATION, "pin_a"), "PIN_1");
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_IO_STANDARD, "pin_a"), "PERIPHERY_CLOCK");
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_LOCATION, "pin_b"), "PIN_2");
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_IO_STANDARD, "pin_b"), "<none>");
    // One message listing the three assignments imported.
    EXPECT_EQ(posted(capture), (std::vector<std::string>{"125065:3"}));
    ASSERT_EQ(capture.posted().size(), 1u);
    EXPECT_NE(capture.posted()[0].text.find(path), std::string::npos);
}

TEST_F(AcfCsvImport, HeadersInAnyCaseAndNamedAssignments) {
    EXPECT_TRUE(import("# exported pin table\n\n  to , assignment name , VALUE ,Comment\n"
                       "pin_a, LOCATION , PIN_7 , placed by hand\n"
                       "pin_b,MY_OWN_NOTE,hello,\n"));
    ACF_ASSIGNMENT* a = instance(ACF_VARIABLE_TYPE_LOCATION, "pin_a");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->get_value(true), "PIN_7");
    EXPECT_STREQ(a->get_comments(), "placed by hand");
    // An unknown name is a freeform assignment.
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_string("MY_OWN_NOTE");
    p.set_to("pin_b");
    ACF_ASSIGNMENT* freeform = storage->get_assignment_ptr(&p, false, true, false);
    ASSERT_NE(freeform, nullptr);
    EXPECT_STREQ(freeform->get_value(true), "hello");
}

// A variable whose targets need an entity (status 12 without one) takes the
// revision's top-level entity when the line names none; a line's own entity
// is kept and is not retried.
TEST_F(AcfCsvImport, EntityRetryTakesTheTopLevelEntity) {
    MSG_CAPTURE capture;
    EXPECT_TRUE(import("To,Entity,Assignment Name,Value\n"
                       "node_a,,KORTAGE_PARAMETER,On\n"
                       "node_b,alu,KORTAGE_PARAMETER,On\n"));
    EXPECT_EQ(posted(capture), (std::vector<std::string>{"125065:2"}));  // both lines imported
    ACF_MGR_INPUT_PARAMETERS root;
    root.set_variable_type(ACF_VARIABLE_TYPE_ROOT);
    const ACF_ASSIGNMENT* top = storage->get_assignment_ptr(&root, true, false, true);
    ASSERT_NE(top, nullptr);
    const std::string top_entity = top->get_value(true);
    ASSERT_FALSE(top_entity.empty());
    struct CASE {
        const char* to;
        std::string entity;
        bool found;
    };
    for (const CASE& c : {CASE{"node_a", top_entity, true}, CASE{"node_a", "", false}, CASE{"node_b", "alu", true},
                          CASE{"node_b", top_entity, false}}) {
        SCOPED_TRACE(std::string(c.to) + "@" + c.entity);
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_KORTAGE_PARAMETER);
        p.set_to(c.to);
        if (!c.entity.empty()) p.set_entity_name(c.entity.c_str());
        EXPECT_EQ(storage->get_assignment_ptr(&p, false, false, false) != nullptr, c.found);
    }
}

TEST_F(AcfCsvImport, QuotedCommaAndDisabledLines) {
    EXPECT_TRUE(import("To,Location,Enabled\n\"bus[0],x\",PIN_1,No\npin_c,PIN_3,yes\n"));
    storage->set_allow_ignored_assignments_filter(true);
    ACF_ASSIGNMENT* quoted = instance(ACF_VARIABLE_TYPE_LOCATION, "\"bus[0],x\"");
    ASSERT_NE(quoted, nullptr);  // one field, comma and quotes kept
    EXPECT_TRUE(quoted->is_ignored());
    ACF_ASSIGNMENT* enabled = instance(ACF_VARIABLE_TYPE_LOCATION, "pin_c");
    ASSERT_NE(enabled, nullptr);
    EXPECT_FALSE(enabled->is_ignored());
}

TEST_F(AcfCsvImport, ErrorLinesAreListedAndTheRestImported) {
    MSG_CAPTURE capture;
    EXPECT_TRUE(import("To,Assignment Name,Value,Location\n"
                       "pin_a,LOCATION\n"                   // one field short
                       "pin_b,LOCATION,,PIN_2\n"            // named assignment without value
                       "pin_c,,,\n"                         // nothing to import
                       "pin_d,LOCATION,PIN_4,\n"));
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_LOCATION, "pin_a"), "<none>");
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_LOCATION, "pin_b"), "PIN_2");  // the value column still counts
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_LOCATION, "pin_d"), "PIN_4");
    EXPECT_EQ(posted(capture), (std::vector<std::string>{"125065:2", "125066:3"}));
    ASSERT_EQ(capture.posted().size(), 2u);
    const std::vector<MSG_POSTED>& lines = capture.posted()[1].sub_messages;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "pin_a,LOCATION");
    EXPECT_EQ(lines[1].id, 125064u);
}

TEST_F(AcfCsvImport, InsufficientHeaderImportsNothing) {
    MSG_CAPTURE capture;
    EXPECT_FALSE(import("To,Comment\npin_a,PIN_1\n"));
    EXPECT_EQ(storage->get_last_error_status(), RM::UNKNOWN_ERROR);
    EXPECT_EQ(posted(capture), (std::vector<std::string>{"125062:1"}));
    ASSERT_EQ(capture.posted().size(), 1u);
    EXPECT_EQ(capture.posted()[0].sub_messages[0].text, "To,Comment");
}

TEST_F(AcfCsvImport, MissingFileFailsWithOneWarning) {
    MSG_CAPTURE capture;
    ACF_CSV_READER reader(storage);
    EXPECT_FALSE(reader.read((dir + "/none.csv").c_str(), true, true, false, false, ACF_ARGUMENT_TYPE_NONE, nullptr));
    EXPECT_EQ(posted(capture), (std::vector<std::string>{"125001:0"}));
}

TEST_F(AcfCsvImport, TakesAndReleasesTheWriteLockItself) {
    vxtest::write_file(dir + "/pins.csv", "To,Location\npin_a,PIN_1\n");
    storage->write_unlock();
    ACF_CSV_READER reader(storage);
    EXPECT_TRUE(reader.read((dir + "/pins.csv").c_str(), false, true, false, false, ACF_ARGUMENT_TYPE_NONE, nullptr));
    EXPECT_FALSE(storage->is_write_locked());
    ASSERT_TRUE(storage->write_lock(true));
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_LOCATION, "pin_a"), "PIN_1");
    // Another holder of a read lock keeps the import out.
    storage->write_unlock();
    ASSERT_TRUE(storage->read_lock(false));
    ACF_CSV_READER locked_out(storage);
    EXPECT_FALSE(locked_out.read((dir + "/pins.csv").c_str(), false, true, false, false, ACF_ARGUMENT_TYPE_NONE,
                                 nullptr));
    storage->read_unlock();
}

TEST_F(AcfCsvImport, CollectWithoutApplying) {
    ACF_READ_OPTIONS o;
    o.collect = o.record_file_names = true;
    o.extra_argument = ACF_ARGUMENT_TYPE_CREATED_BY;
    o.extra_argument_value = "pin import";
    EXPECT_TRUE(import("To,Location,I/O Standard\npin_a,PIN_1,PERIPHERY_CLOCK\n", o));
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_LOCATION, "pin_a"), "<none>");
    const auto* collection = storage->get_read_assignment_collection();
    ASSERT_EQ(collection->size(), 2u);
    for (const ACF_ASSIGNMENT* a : *collection) {
        EXPECT_STREQ(a->get_argument_value(ACF_ARGUMENT_TYPE_CREATED_BY), "pin import");
        EXPECT_EQ(std::string(a->get_acf_file_name()), path);
    }
}

// Old-format settings files (the section syntax) go through the same read.
TEST_F(AcfCsvImport, OldFormatSettingsFileIsReadNotEvaluated) {
    const std::string csf = dir + "/chip.csf";
    vxtest::write_file(csf,
                       "CHIP(top) { p : LOCATION = PIN_1; q : IO_STANDARD = PERIPHERY_CLOCK; }\n"
                       "DEFAULT_DEVICE_OPTIONS { ENABLE_COMPACT_REPORT_TABLE = On; }\n"
                       "COMPILER_SETTINGS { n : NOT_A_VARIABLE = [exec touch x]; }\n");
    ACF_READ_OPTIONS o = apply();
    ACF_ASSIGNMENT_LIST made;
    o.made_assignments = &made;
    EXPECT_TRUE(storage->read_assignment_setting_file(csf.c_str(), false, &o));
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_LOCATION, "p"), "PIN_1");
    EXPECT_EQ(value(ACF_VARIABLE_TYPE_IO_STANDARD, "q"), "PERIPHERY_CLOCK");
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_ENABLE_COMPACT_REPORT_TABLE);
    ACF_ASSIGNMENT* option = storage->get_assignment_ptr(&p, true, false, false);
    ASSERT_NE(option, nullptr);
    EXPECT_STREQ(option->get_value(true), "ON");
    // Device options come before chip assignments, both after the rest.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made.front()->get_type(), ACF_VARIABLE_TYPE_ENABLE_COMPACT_REPORT_TABLE);

    // Without apply, free-standing copies in the collection.
    ACF_READ_OPTIONS c;
    c.collect = c.clear_collection = c.record_file_names = true;
    EXPECT_TRUE(storage->read_assignment_setting_file(csf.c_str(), false, &c));
    ASSERT_EQ(storage->get_read_assignment_collection()->size(), 3u);
    for (const ACF_ASSIGNMENT* a : *storage->get_read_assignment_collection())
        EXPECT_EQ(std::string(a->get_acf_file_name()), csf);

    // A file that is not there fails; one that does not parse gives nothing.
    EXPECT_FALSE(storage->read_assignment_setting_file((dir + "/none.csf").c_str(), false, &o));
    vxtest::write_file(dir + "/broken.ssf", "SIMULATOR_SETTINGS {");
    made.clear();
    EXPECT_TRUE(storage->read_assignment_setting_file((dir + "/broken.ssf").c_str(), false, &o));
    EXPECT_TRUE(made.empty());
}

// The column table holds its headers as offsets into one character array:
// every row reads back as the registry row it is generated from.
TEST(AcfCsvColumnTable, EveryRowReadsAsItsRegistryRow) {
    // A column names its variable by user name, or by keyword where it has none.
    std::map<std::string, int> variables;
    for (const auto& r : acftest::registry_rows("acf/variables.tsv"))
        variables.emplace(r.at(2).empty() ? r.at(1) : r.at(2), std::stoi(r.at(0)));
    const auto rows = acftest::registry_rows("acf/csv_columns.tsv");
    ASSERT_EQ(static_cast<std::size_t>(acf_csv_column_count), rows.size());
    for (int i = 0; i < acf_csv_column_count; ++i) {
        const ACF_CSV_COLUMN_INFO& c = acf_csv_column_table[i];
        const std::vector<std::string>& r = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + r.at(0));
        EXPECT_STREQ(r.at(0).c_str(), c.header());
        EXPECT_EQ(std::stoi(r.at(1)), static_cast<int>(c.kind));
        const std::string variable = r.size() > 2 ? r[2] : "";
        EXPECT_EQ(variable.empty() ? 0 : variables.at(variable), static_cast<int>(c.variable));
    }
    const ACF_CSV_COLUMN_INFO& end = acf_csv_column_table[acf_csv_column_count];
    EXPECT_EQ(ACF_CSV_COLUMN_UNKNOWN, end.kind);
    EXPECT_STREQ("", end.header());
}

}  // namespace
