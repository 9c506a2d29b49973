// Tests of reading a revision's settings files into its storage and writing
// them back: failing lines reported with file and line while the others are
// applied, `source` files, entity and library defaults of the lines, the
// bypass flag; new files with header and notes, the file-category layout
// (golden files, fixed clock), unchanged files written back byte for byte,
// changed ones rebuilt line by line, include files, read-only files, failed
// writes that keep the old file, and the modes of written files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_manager_reader.h"
#include "acf_manager_seam.h"
#include "acf_no_project.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "acf_test_storage.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"
#include "vx_test_faults.h"
#include "vx_test_support.h"

namespace {

using RM = ACF_REVISION_MANAGER;

const std::string k_data = ACF_TEST_DATA_DIR;

ino_t inode_of(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

mode_t mode_of(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class AcfSettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        previous = acf_catalogue_set_manager(&no_project);
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        gen_test_set_clock(1798761600);  // 2027-01-01 00:00:00
        gen_set_project_library_paths(nullptr);
        dir = vxtest::make_temp_dir("acf_settings");
        storage = new ACF_MANAGER_STORAGE_REAL((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
        manager = new RM(storage);
        settings = storage->get_active_revision_path();
        ASSERT_TRUE(storage->write_lock(true));
        bare();
    }
    // The reader and the writer over a bare index: the first lock's
    // defaults and the versions of a new revision are taken away again.
    void bare() { storage->reset_storage(false, true); }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(storage->verify_invariants(&why)) << why;
        if (storage->is_write_locked()) storage->write_unlock();
        delete storage;
        delete manager;
        acf_catalogue_set_manager(previous);
        gen_test_set_clock(-1);
    }
    // The options of a revision's own read of its settings file.
    static ACF_READ_OPTIONS loading(bool fail_on_error = true) {
        ACF_READ_OPTIONS o;
        o.apply = o.report_errors = o.clear_collection = o.record_file_names = true;
        o.fail_on_error = fail_on_error;
        return o;
    }
    // Copies a fixture as the revision's settings file (or under `name`).
    std::string install(const std::string& fixture, const std::string& name = "") {
        const std::string target = name.empty() ? settings : dir + "/" + name;
        const std::string::size_type slash = target.rfind('/');
        ::mkdir(target.substr(0, slash).c_str(), 0777);
        vxtest::write_file(target, vxtest::read_file(k_data + "/" + fixture));
        return target;
    }
    bool read(const std::string& path, const ACF_READ_OPTIONS& o) {
        return storage->read_assignment_setting_file(path.c_str(), true, &o);
    }
    ACF_ASSIGNMENT* set(ACF_VARIABLE_TYPE_ENUM v, const char* value, const char* to = nullptr,
                        const char* entity = nullptr, const char* section = nullptr, const char* comment = nullptr) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        p.set_value_string(value);
        p.set_to(to);
        p.set_entity_name(entity);
        p.set_section_identifier(section);
        ACF_ASSIGNMENT* a = storage->set_assignment(&p, false, to == nullptr, false, true, nullptr, true, false, false,
                                                    false);
        if (a && comment) ACF_ASSIGNMENT_TEST_ACCESS::set_comment(a, comment);
        return a;
    }
    // A fresh storage and manager over the same revision.
    void reset() {
        if (storage->is_write_locked()) storage->write_unlock();
        delete manager;
        delete storage;
        storage = new ACF_MANAGER_STORAGE_REAL((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
        manager = new RM(storage);
        ASSERT_TRUE(storage->write_lock(true));
        bare();
    }
    ACF_ASSIGNMENT* global(ACF_VARIABLE_TYPE_ENUM v) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        return storage->get_assignment_ptr(&p, true, false, false);
    }
    ACF_ASSIGNMENT* instance(ACF_VARIABLE_TYPE_ENUM v, const char* to) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        p.set_to(to);
        return storage->get_assignment_ptr(&p, false, false, false);
    }
    // The answer of `write` while no file may grow beyond 16 bytes.
    template <class F>
    static bool with_tiny_files(F write) {
        const vxtest::FILE_SIZE_LIMIT tiny(16);
        EXPECT_TRUE(tiny.set());
        return write();
    }
    std::vector<std::string> ids(const MSG_CAPTURE& capture) {
        std::vector<std::string> out;
        for (const MSG_POSTED& m : capture.posted()) out.push_back(std::to_string(m.id) + "@" + std::to_string(m.line));
        return out;
    }

    acftest::NO_PROJECT no_project;
    ACF_CATALOGUE_MANAGER* previous = nullptr;
    std::string dir, settings;
    ACF_MANAGER_STORAGE_REAL* storage = nullptr;
    RM* manager = nullptr;
};

// ---- reading ------------------------------------------------------------------------------------------

TEST_F(AcfSettingsFiles, FailingLinesAreReportedWithFileAndLineAndTheOthersApplied) {
    install("hand_written.vsf");
    MSG_CAPTURE capture;
    EXPECT_FALSE(read(settings, loading(true)));
    // The Tcl lines 12 to 14, the unknown keyword (15) and the line without value (16).
    EXPECT_EQ((std::vector<std::string>{"125048@12", "125048@13", "125048@14", "125048@15", "125042@16"}),
              ids(capture));
    for (const MSG_POSTED& m : capture.posted()) EXPECT_EQ(settings, m.file);
    EXPECT_NE(std::string::npos, capture.posted()[0].text.find("line 12"));
    ASSERT_NE(nullptr, global(ACF_VARIABLE_TYPE_SEARCH_PATH));
    EXPECT_STREQ("lib one", global(ACF_VARIABLE_TYPE_SEARCH_PATH)->get_value(true));
    EXPECT_STREQ("first library", global(ACF_VARIABLE_TYPE_SEARCH_PATH)->get_comments());
    ASSERT_NE(nullptr, instance(ACF_VARIABLE_TYPE_LOCATION, "data[3]"));
    ASSERT_NE(nullptr, instance(ACF_VARIABLE_TYPE_LOCATION, "data[4]"));
    EXPECT_STREQ("PIN_B3", instance(ACF_VARIABLE_TYPE_LOCATION, "data[4]")->get_value(true));
    EXPECT_NE(nullptr, instance(ACF_VARIABLE_TYPE_IO_STANDARD, "clk"));  // from the catch line
    storage->set_allow_ignored_assignments_filter(true);
    ACF_ASSIGNMENT* disabled = instance(ACF_VARIABLE_TYPE_IO_STANDARD, "data[3]");
    ASSERT_NE(nullptr, disabled);
    EXPECT_TRUE(disabled->is_ignored());
    // Reading is no change, and failing lines set nothing to rewrite.
    EXPECT_FALSE(storage->get_asgn_storage()->has_changed_assignments());
    EXPECT_EQ(0, storage->status_flags() & ACF_MANAGER_STORAGE_REAL::REWRITE_PENDING);
    EXPECT_NE(0, storage->status_flags() & ACF_MANAGER_STORAGE_REAL::LOADED);
}

TEST_F(AcfSettingsFiles, FailOnErrorOffAndTheBypassFlag) {
    install("hand_written.vsf");
    EXPECT_TRUE(read(settings, loading(false)));
    manager->set_bypass_project_open_failure_status(true);
    MSG_CAPTURE capture;
    EXPECT_TRUE(read(settings, loading(true)));
    EXPECT_TRUE(capture.posted().empty());
}

TEST_F(AcfSettingsFiles, ALaterHarmlessReportDoesNotTakeBackAnEarlierFailure) {
    // Line 1 fails; line 2 holds a value listed for another family only,
    // whose report is a warning that counts as no error; line 4 duplicates
    // line 3 and is applied as usual.
    vxtest::write_file(settings,
                       "set_global_assignment -name NO_SUCH_SETTING_XYZ 1\n"
                       "set_global_assignment -name VELTORV_CONFIGURATION_SCHEME PASSIVE_SERIAL\n"
                       "set_global_assignment -name SEARCH_PATH a\n"
                       "set_global_assignment -name SEARCH_PATH a");
    MSG_CAPTURE capture;
    EXPECT_FALSE(read(settings, loading(true)));
    EXPECT_EQ((std::vector<std::string>{"125048@1", "125035@2"}), ids(capture));
    EXPECT_EQ(RM::NO_ERROR_STATUS, storage->get_last_error_status());
    EXPECT_STREQ("a", global(ACF_VARIABLE_TYPE_SEARCH_PATH)->get_value(true));

    // The harmless report alone leaves the read true.
    vxtest::write_file(settings, "set_global_assignment -name VELTORV_CONFIGURATION_SCHEME PASSIVE_SERIAL");
    EXPECT_TRUE(read(settings, loading(true)));
}

TEST_F(AcfSettingsFiles, SourceFilesAreReadInPlaceAndMissingOnesReported) {
    install("source_main.vsf");
    install("includes/inner.vsf", "includes/inner.vsf");
    EXPECT_TRUE(read(settings, loading(true)));
    ACF_ASSIGNMENT* inner = instance(ACF_VARIABLE_TYPE_LOCATION, "rst_n");
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(dir + "/includes/inner.vsf", inner->get_acf_file_name());
    EXPECT_EQ(settings, instance(ACF_VARIABLE_TYPE_LOCATION, "clk")->get_acf_file_name());
    ACF_STRING_LIST includes;
    storage->get_list_of_include_files(&includes);
    EXPECT_EQ(ACF_STRING_LIST{dir + "/includes/inner.vsf"}, includes);

    vxtest::write_file(settings, "# main\nsource gone.vsf\nset_global_assignment -name SEARCH_PATH b");
    MSG_CAPTURE capture;
    EXPECT_FALSE(read(settings, loading(true)));
    ASSERT_EQ((std::vector<std::string>{"125090@2"}), ids(capture));
    EXPECT_NE(std::string::npos, capture.posted()[0].text.find(dir + "/gone.vsf"));
    EXPECT_STREQ("b", global(ACF_VARIABLE_TYPE_SEARCH_PATH)->get_value(true));
}

// Only regular files are read: a device, a FIFO or a directory named by a
// `source` line, or as the settings file itself, is refused with a message
// naming the file and the cause (no endless read, no wait for a writer), as
// is a file holding a line beyond the reader's bound; the other lines apply.
TEST_F(AcfSettingsFiles, SpecialFilesAndEndlessLinesAreRefused) {
    const std::string fifo = dir + "/pipe.vsf";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string folder = dir + "/folder.vsf";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const std::string long_line = dir + "/long_line.vsf";
    vxtest::write_file(long_line, "set_global_assignment -name SEARCH_PATH \"" +
                                      std::string(ACF_MANAGER_READER::MAX_LINE_BYTES, 'x') + "\"\n");
    struct CASE {
        const char* what;
        std::string file;
        const char* cause;
    };
    const CASE cases[] = {
        {"an endless device", "/dev/zero", "not a regular file"},
        {"a FIFO without a writer", fifo, "not a regular file"},
        {"a directory", folder, "a directory"},
        {"a line beyond the bound", long_line, "a line longer than 16 MiB"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        vxtest::write_file(settings, "set_global_assignment -name SEARCH_PATH before\nsource " + c.file +
                                         "\nset_global_assignment -name SMART_RECOMPILE On");
        MSG_CAPTURE capture;
        EXPECT_FALSE(read(settings, loading(true)));
        bool named = false;
        for (const MSG_POSTED& m : capture.posted())
            named = named || (m.text.find(c.file) != std::string::npos && m.text.find(c.cause) != std::string::npos);
        EXPECT_TRUE(named) << (capture.posted().empty() ? std::string("nothing posted") : capture.posted()[0].text);
        EXPECT_STREQ("before", global(ACF_VARIABLE_TYPE_SEARCH_PATH)->get_value(true));
        ASSERT_NE(nullptr, global(ACF_VARIABLE_TYPE_SMART_RECOMPILE));
        bare();
    }
    // The settings file itself.
    for (const CASE& c : {cases[1], cases[3]}) {
        SCOPED_TRACE(c.what);
        MSG_CAPTURE capture;
        EXPECT_FALSE(read(c.file, loading(true)));
        ASSERT_FALSE(capture.posted().empty());
        EXPECT_NE(std::string::npos, capture.posted()[0].text.find(c.file));
        EXPECT_NE(std::string::npos, capture.posted()[0].text.find(c.cause));
        bare();
    }
}

TEST_F(AcfSettingsFiles, SourceCyclesAreReportedAndNotFollowed) {
    vxtest::write_file(settings, "source loop.vsf\nset_global_assignment -name SEARCH_PATH a");
    vxtest::write_file(dir + "/loop.vsf", "source rev_a.vsf");
    MSG_CAPTURE capture;
    EXPECT_FALSE(read(settings, loading(true)));
    EXPECT_EQ((std::vector<std::string>{"125093@1"}), ids(capture));
    EXPECT_EQ(dir + "/loop.vsf", capture.posted()[0].file);
}

TEST_F(AcfSettingsFiles, EntityAndLibraryDefaultsOfTheLines) {
    install("removed_and_quoted.vsf");
    EXPECT_TRUE(read(settings, loading(true)));
    EXPECT_EQ("core", storage->get_top_level_entity_name());
    // The parameter with a target takes the top-level entity.
    ACF_ASSIGNMENT_LIST all;
    storage->get_all_assignments(&all, false, true, true, true);
    const ACF_ASSIGNMENT* width = nullptr;
    for (const ACF_ASSIGNMENT* a : all)
        if (a->get_variable_string() && std::string(a->get_variable_string()) == "WIDTH_P") width = a;
    ASSERT_NE(nullptr, width);
    ASSERT_NE(nullptr, width->get_entity_name());
    EXPECT_STREQ("core", width->get_entity_name());
    // Its line keeps no -entity when built again: the entity is the top level.
    std::string line;
    width->get_variable_tcl_set_command(&line, nullptr);
    EXPECT_EQ("set_parameter -name WIDTH_P 8 -to u1", line);

    // No library line: the project's library paths are reset.
    gen_set_project_library_paths("old_lib");
    vxtest::write_file(settings, "set_location_assignment PIN_A1 -to clk");
    EXPECT_TRUE(read(settings, loading(true)));
    EXPECT_TRUE(gen_get_project_library_paths().empty());

    vxtest::write_file(settings, "set_global_assignment -name SEARCH_PATH lib_a\n"
                                 "set_global_assignment -name SEARCH_PATH lib_b");
    EXPECT_TRUE(read(settings, loading(true)));
    EXPECT_EQ((std::vector<std::string>{"lib_a", "lib_b"}), gen_get_project_library_paths());
}

TEST_F(AcfSettingsFiles, RemovedAndQuotedLinesReadBack) {
    install("removed_and_quoted.vsf");
    EXPECT_TRUE(read(settings, loading(true)));
    ACF_ASSIGNMENT* cap = nullptr;
    ACF_ASSIGNMENT_LIST all;
    storage->get_all_assignments(&all, true, true, true, true);
    for (ACF_ASSIGNMENT* a : all)
        if (a->get_type() == ACF_VARIABLE_TYPE_CAP_NAME) cap = a;
    ASSERT_NE(nullptr, cap);
    EXPECT_TRUE(cap->is_removed());
    EXPECT_STREQ("dir with \"quotes\" and $dollar", global(ACF_VARIABLE_TYPE_SEARCH_PATH)->get_value(true));
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_string("MESSAGE_TEXT");
    ACF_ASSIGNMENT* text = storage->get_assignment_ptr(&p, true, true, false);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("say \"hi\"; {braces} [x]", text->get_value(true));

    // A changed file writes the removed settings-file name with -remove, and
    // that line reads back as removed.
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "new");
    ASSERT_TRUE(storage->write_settings_files(true, true));
    const std::string written = vxtest::read_file(settings);
    EXPECT_NE(std::string::npos, written.find("set_global_assignment -name CAP_NAME old_settings -remove\n"));
}

TEST_F(AcfSettingsFiles, DroppedLinesGoWithTheirMessagesAndTheFileIsRewritten) {
    install("dropped_lines.vsf");
    EXPECT_TRUE(read(settings, loading(true)));
    MSG_CAPTURE capture;
    storage->post_deferred_messages();
    EXPECT_EQ((std::vector<std::string>{"125060@0", "12364@0"}), ids(capture));
    EXPECT_NE(0, storage->status_flags() & ACF_MANAGER_STORAGE_REAL::REWRITE_PENDING);
    ASSERT_TRUE(storage->write_settings_files(true, true));
    // The top-level entity is written whatever its state (here the revision name).
    EXPECT_EQ("set_global_assignment -name TOP_LEVEL_ENTITY rev_a\nset_global_assignment -name SEARCH_PATH kept\n"
              "set_location_assignment PIN_A1 -to clk\n",
              vxtest::read_file(settings));
}

TEST_F(AcfSettingsFiles, MissingUnreadableAndUnknownFiles) {
    MSG_CAPTURE capture;
    EXPECT_FALSE(read(dir + "/none.vsf", loading(true)));
    ::mkdir((dir + "/folder.vsf").c_str(), 0777);
    EXPECT_FALSE(read(dir + "/folder.vsf", loading(true)));
    EXPECT_EQ(RM::UNKNOWN_ERROR, storage->get_last_error_status());
    vxtest::write_file(dir + "/notes.txt", "x");
    EXPECT_FALSE(read(dir + "/notes.txt", loading(true)));
    EXPECT_EQ(RM::UNKNOWN_FILE_EXTENSION, storage->get_last_error_status());
    EXPECT_EQ((std::vector<std::string>{"125001@1", "125046@1", "125078@1"}), ids(capture));
    storage->write_unlock();
    EXPECT_FALSE(read(settings, loading(true)));
    EXPECT_EQ(RM::WRITE_LOCK_REQUIRED, storage->get_last_error_status());
}

TEST_F(AcfSettingsFiles, AReadThatDoesNotApplyMakesFreeStandingAssignments) {
    install("source_main.vsf");
    install("includes/inner.vsf", "includes/inner.vsf");
    ACF_ASSIGNMENT_LIST made;
    ACF_READ_OPTIONS o;
    o.collect = o.clear_collection = o.record_file_names = o.keep_comments = true;
    o.made_assignments = &made;
    o.extra_argument = ACF_ARGUMENT_TYPE_CREATED_BY;
    o.extra_argument_value = "import";
    EXPECT_TRUE(read(settings, o));
    // Comments and the source line as comment assignments, the assignments in file order.
    std::vector<std::string> got;
    for (const ACF_ASSIGNMENT* a : made)
        got.push_back(a->get_type() == ACF_VARIABLE_TYPE_NONE ? std::string("#:") + a->get_comments()
                                                              : std::string(a->get_variable_ui_name()) + ":" +
                                                                    a->get_value(true) + "@" +
                                                                    FIO_PATH(a->get_acf_file_name()).filename());
    ASSERT_EQ(10u, got.size());  // each file ends with a line break: one blank line each
    EXPECT_EQ("#:# the main settings file sources a file of another directory", got[0]);
    EXPECT_EQ("#:source includes/inner.vsf", got[3]);
    EXPECT_NE(std::string::npos, got[5].find("PIN_C4@inner.vsf")) << got[5];
    EXPECT_EQ(made.size(), storage->get_read_assignment_collection()->size());
    for (const ACF_ASSIGNMENT* a : made) {
        if (a->get_type() != ACF_VARIABLE_TYPE_NONE) {
            EXPECT_STREQ("import", a->get_argument_value(ACF_ARGUMENT_TYPE_CREATED_BY)) << a->get_variable_ui_name();
        }
    }
    // Nothing reached the storage itself.
    EXPECT_EQ(nullptr, global(ACF_VARIABLE_TYPE_SEARCH_PATH));

    // Only the listed variables are read.
    made.clear();
    const ACF_VARIABLE_TYPE_COLL only_pins = {ACF_VARIABLE_TYPE_LOCATION};
    o.keep_comments = false;
    o.variables = &only_pins;
    EXPECT_TRUE(read(settings, o));
    ASSERT_EQ(2u, made.size());
    for (const ACF_ASSIGNMENT* a : made) EXPECT_EQ(ACF_VARIABLE_TYPE_LOCATION, a->get_type());
    EXPECT_EQ(2u, storage->get_read_assignment_collection()->size());  // cleared first
}

TEST_F(AcfSettingsFiles, AnEditWithinTheSameSecondCountsAsAChange) {
    vxtest::write_file(settings, "set_global_assignment -name SEARCH_PATH one\n");
    ASSERT_TRUE(read(settings, loading()));
    EXPECT_FALSE(storage->has_any_settings_file_changed_since_last_read());
    struct stat st;
    ASSERT_EQ(0, ::stat(settings.c_str(), &st));
    const timespec recorded = st.st_mtim;
    auto stamp = [&](long nanoseconds) {
        timespec times[2] = {recorded, recorded};
        times[1].tv_nsec = nanoseconds;
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, settings.c_str(), times, 0));
    };
    // Only the nanoseconds differ.
    stamp((recorded.tv_nsec + 1) % 1000000000L);
    EXPECT_TRUE(storage->has_any_settings_file_changed_since_last_read());
    stamp(recorded.tv_nsec);
    EXPECT_FALSE(storage->has_any_settings_file_changed_since_last_read());
    // Only the size differs.
    vxtest::write_file(settings, "set_global_assignment -name SEARCH_PATH one_two\n");
    stamp(recorded.tv_nsec);
    EXPECT_TRUE(storage->has_any_settings_file_changed_since_last_read());
    // A file that cannot be examined counts as unchanged.
    ::unlink(settings.c_str());
    EXPECT_FALSE(storage->has_any_settings_file_changed_since_last_read());
}

// ---- writing ------------------------------------------------------------------------------------------

TEST_F(AcfSettingsFiles, ANewFileGetsHeaderAndNotesAndNoFinalLineBreak) {
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "lib dir");
    set(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "On");
    set(ACF_VARIABLE_TYPE_LOCATION, "PIN_A1", "clk");
    set(ACF_VARIABLE_TYPE_IO_STANDARD, "ON", "clk");
    ASSERT_TRUE(storage->write_settings_files(true, true));
    EXPECT_EQ(vxtest::read_file(k_data + "/golden_new_with_notes.vsf"), vxtest::read_file(settings));
    EXPECT_FALSE(storage->get_asgn_storage()->has_changed_assignments());

    // Nothing changed: the file is not written again.
    const ino_t before = inode_of(settings);
    EXPECT_TRUE(storage->write_settings_files(true, true));
    EXPECT_EQ(before, inode_of(settings));
    // Deleted, it is written again after a change, header and notes included.
    ::unlink(settings.c_str());
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "lib dir 2");
    ASSERT_TRUE(storage->write_settings_files(true, true));
    EXPECT_NE(std::string::npos, vxtest::read_file(settings).find("# Notes:"));
}

TEST_F(AcfSettingsFiles, AnUnchangedFileIsWrittenBackByteForByte) {
    for (const char* fixture : {"hand_written.vsf", "crlf.vsf", "removed_and_quoted.vsf"}) {
        install(fixture);
        ASSERT_TRUE(read(settings, loading(false))) << fixture;
        ::unlink(settings.c_str());
        storage->set_first_option_flag(false);  // no header for the file made again
        ASSERT_TRUE(storage->write_settings_files(true, true)) << fixture;
        EXPECT_EQ(vxtest::read_file(k_data + "/" + fixture), vxtest::read_file(settings)) << fixture;
        reset();
    }
}

// A file read once the revision holds its global defaults (a second read,
// and a read after the first load) writes its unchanged lines back as read,
// also for variables that have a default.
TEST_F(AcfSettingsFiles, UnchangedLinesOfVariablesWithDefaultsAreWrittenBackAsRead) {
    const std::string fixture = vxtest::read_file(k_data + "/kept_default_lines.vsf");
    for (const int reads : {1}) {
        SCOPED_TRACE(std::to_string(reads) + " read(s) after the defaults");
        // The first load (no settings file yet) enters the global defaults.
        if (storage->is_write_locked()) storage->write_unlock();
        delete manager;
        delete storage;
        ::unlink(settings.c_str());
        storage = new ACF_MANAGER_STORAGE_REAL((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
        manager = new RM(storage);
        ASSERT_TRUE(storage->write_lock(true));
        ASSERT_NE(nullptr, global(ACF_VARIABLE_TYPE_SMART_RECOMPILE));
        install("kept_default_lines.vsf");
        for (int i = 0; i < reads; ++i) ASSERT_TRUE(read(settings, loading(false)));
        ::unlink(settings.c_str());
        storage->set_first_option_flag(false);  // no header for the file made again
        ASSERT_TRUE(storage->write_settings_files(true, true));
        // The revision's own lines (its family, its top-level entity) come
        // first; the file's lines follow byte for byte.
        const std::string written = vxtest::read_file(settings);
        ASSERT_GE(written.size(), fixture.size());
        EXPECT_EQ(fixture, written.substr(written.size() - fixture.size()));
        reset();
    }
}

TEST_F(AcfSettingsFiles, AChangedFileRebuildsOnlyItsChangedLines) {
    install("hand_written.vsf");
    ASSERT_TRUE(read(settings, loading(false)));
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "lib two");
    ASSERT_TRUE(storage->write_settings_files(true, true));
    std::string want = vxtest::read_file(k_data + "/hand_written.vsf");
    const std::string old_line =
        "set_global_assignment   -name SEARCH_PATH   \"lib one\"    -comment \"first library\"";
    want.replace(want.find(old_line), old_line.size(),
                 "set_global_assignment -name SEARCH_PATH \"lib two\" -comment \"first library\"");
    EXPECT_EQ(want, vxtest::read_file(settings));
}

TEST_F(AcfSettingsFiles, AnIncludeFileIsRewrittenOnlyWhenItsOwnAssignmentsChanged) {
    install("source_main.vsf");
    const std::string inner = install("includes/inner.vsf", "includes/inner.vsf");
    ASSERT_TRUE(read(settings, loading(true)));
    const ino_t inner_before = inode_of(inner);
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "other_lib");
    ASSERT_TRUE(storage->write_settings_files(true, true));
    EXPECT_EQ(inner_before, inode_of(inner));
    EXPECT_EQ(vxtest::read_file(k_data + "/includes/inner.vsf"), vxtest::read_file(inner));
    std::string main = vxtest::read_file(k_data + "/source_main.vsf");
    main.replace(main.find("main_lib"), 8, "other_lib");
    EXPECT_EQ(main, vxtest::read_file(settings));

    set(ACF_VARIABLE_TYPE_LOCATION, "PIN_D5", "rst_n");
    ASSERT_TRUE(storage->write_settings_files(true, true));
    EXPECT_EQ("# included from source_main.vsf\nset_location_assignment PIN_D5 -to rst_n\n"
              "set_global_assignment -name SMART_RECOMPILE ON\n",
              vxtest::read_file(inner));
}

// An include loses only the line of its assignment that went away, whether
// the assignment was removed through the storage or its line was deleted from
// the file and the re-read found it gone: its comment and other lines stay.
TEST_F(AcfSettingsFiles, AnIncludeKeepsItsOtherLinesWhenOneOfItsAssignmentsGoes) {
    const std::string kept = "# included from source_main.vsf\nset_global_assignment -name SMART_RECOMPILE ON\n";
    for (const bool by_edit : {false, true}) {
        SCOPED_TRACE(by_edit ? "line deleted from the file" : "removed through the storage");
        install("source_main.vsf");
        const std::string inner = install("includes/inner.vsf", "includes/inner.vsf");
        ASSERT_TRUE(read(settings, loading(true)));
        if (by_edit) {
            vxtest::write_file(inner, kept);
            struct stat st;
            ASSERT_EQ(0, ::stat(inner.c_str(), &st));
            timespec times[2] = {st.st_atim, st.st_mtim};
            times[1].tv_sec += 5;  // a later time stamp than the one recorded by the read
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, inner.c_str(), times, 0));
            ASSERT_TRUE(storage->has_any_settings_file_changed_since_last_read());
            ASSERT_TRUE(storage->is_write_locked());
            storage->synchronize();  // the re-read a lock makes
        } else {
            ACF_MGR_INPUT_PARAMETERS p;
            p.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
            p.set_to("rst_n");
            ASSERT_TRUE(storage->remove_instance_assignment(&p));
        }
        ASSERT_EQ(nullptr, instance(ACF_VARIABLE_TYPE_LOCATION, "rst_n"));
        ASSERT_TRUE(storage->write_settings_files(true, true));
        EXPECT_EQ(kept, vxtest::read_file(inner));
        EXPECT_EQ(vxtest::read_file(k_data + "/source_main.vsf"), vxtest::read_file(settings));
        reset();
    }
}

// A commit records the files it wrote, includes too: the next lock takes
// none of them for an outside change (nothing is read again), and a second
// commit with nothing changed leaves every file byte for byte, the kept lines
// with their own spacing among them, whichever file the first commit rewrote.
TEST_F(AcfSettingsFiles, ASecondCommitWithNothingChangedLeavesEveryFileAsItIs) {
    const std::string main_text =
        "set_global_assignment -name SEARCH_PATH main_lib\n"
        "set_parameter   -name  dis   \"kept  as  is\"   -disable\n"
        "source includes/inc.vsf\n";
    const std::string include_text =
        "# included\n"
        "set_parameter   -name  inner_dis   \"kept  as  is\"   -disable\n"
        "set_location_assignment PIN_A1 -to rst_n\n"
        "set_global_assignment   -name SMART_RECOMPILE   ON\n";
    struct CASE {
        const char* what;
        std::function<void()> change;
    };
    const CASE cases[] = {
        {"an include's assignment changed", [&] { set(ACF_VARIABLE_TYPE_LOCATION, "PIN_D5", "rst_n"); }},
        {"an include's assignment removed",
         [&] {
             ACF_MGR_INPUT_PARAMETERS p;
             p.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
             p.set_to("rst_n");
             ASSERT_TRUE(storage->remove_instance_assignment(&p));
         }},
        {"a main file's assignment changed", [&] { set(ACF_VARIABLE_TYPE_SEARCH_PATH, "other_lib"); }},
        {"an assignment of each changed",
         [&] {
             set(ACF_VARIABLE_TYPE_SEARCH_PATH, "other_lib");
             set(ACF_VARIABLE_TYPE_LOCATION, "PIN_D5", "rst_n");
         }},
    };
    const std::string include = dir + "/includes/inc.vsf";
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        ::mkdir((dir + "/includes").c_str(), 0777);
        vxtest::write_file(settings, main_text);
        vxtest::write_file(include, include_text);
        ASSERT_TRUE(read(settings, loading(true)));
        c.change();
        ASSERT_TRUE(storage->write_settings_files(true, true));
        const std::string main_after = vxtest::read_file(settings);
        const std::string include_after = vxtest::read_file(include);
        ASSERT_NE(main_after + include_after, main_text + include_text);  // the first commit wrote something
        EXPECT_FALSE(storage->has_any_settings_file_changed_since_last_read());
        // Committed again at once, then across an unlock and a lock.
        for (const bool relock : {false, true}) {
            SCOPED_TRACE(relock ? "after unlock and lock" : "at once");
            if (relock) {
                storage->write_unlock();
                ASSERT_TRUE(storage->write_lock(true));
                EXPECT_FALSE(manager->synchronize());  // nothing to read again
            }
            ASSERT_TRUE(storage->write_settings_files(true, true));
            EXPECT_EQ(main_after, vxtest::read_file(settings));
            EXPECT_EQ(include_after, vxtest::read_file(include));
        }
        EXPECT_NE(std::string::npos, main_after.find("set_parameter   -name  dis   \"kept  as  is\"   -disable"));
        EXPECT_NE(std::string::npos,
                  include_after.find("set_parameter   -name  inner_dis   \"kept  as  is\"   -disable"));
        reset();
    }
}

TEST_F(AcfSettingsFiles, AReadOnlyFileIsNotWritten) {
    install("hand_written.vsf");
    ASSERT_TRUE(read(settings, loading(false)));
    ::chmod(settings.c_str(), 0444);
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "lib two");
    MSG_CAPTURE capture;
    EXPECT_FALSE(storage->write_settings_files(true, true));
    EXPECT_EQ(RM::OUTPUT_FILE_IS_READ_ONLY, storage->get_last_error_status());
    EXPECT_EQ((std::vector<std::string>{"125000@1"}), ids(capture));
    EXPECT_EQ(vxtest::read_file(k_data + "/hand_written.vsf"), vxtest::read_file(settings));
}

TEST_F(AcfSettingsFiles, AFailedWriteKeepsTheOldFile) {
    install("hand_written.vsf");
    ASSERT_TRUE(read(settings, loading(false)));
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "lib two");
    const std::string old_text = vxtest::read_file(settings);
    MSG_CAPTURE capture;
    if (::geteuid() != 0) {
        // A directory the user cannot write to.
        ::chmod(dir.c_str(), 0555);
        EXPECT_FALSE(storage->write_settings_files(true, true));
        ::chmod(dir.c_str(), 0755);
    } else {
        // The superuser writes anywhere: the file system refuses the bytes instead.
        EXPECT_FALSE(with_tiny_files([&] { return storage->write_settings_files(true, true); }));
    }
    EXPECT_EQ(RM::UNABLE_TO_OPEN_OUTPUT_FILE, storage->get_last_error_status());
    EXPECT_EQ((std::vector<std::string>{"125002@1"}), ids(capture));
    EXPECT_EQ(old_text, vxtest::read_file(settings));
    // No temporary file is left behind, and the change is written next time.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(1, files);
    EXPECT_TRUE(storage->get_asgn_storage()->has_changed_assignments());
    EXPECT_TRUE(storage->write_settings_files(true, true));
    EXPECT_NE(std::string::npos, vxtest::read_file(settings).find("lib two"));
}

// The bytes of every file a write produces, for a table of ways the
// revision's files get written: the fixtures installed, read as the revision
// reads its own file and edited; each written file is compared with a golden
// under written/. A case may let its first write fail (the place of one file
// taken by a directory, so that the rename into place fails): that write
// answers false and leaves every change marked, so that the next write, once
// the place is free again, writes all of them. A write with nothing changed
// after a successful one replaces no file.
TEST_F(AcfSettingsFiles, TheWrittenBytesOfEachFile) {
    struct WRITE_CASE {
        const char* name;
        std::vector<std::pair<std::string, std::string>> fixtures;  // fixture, name ("" for the settings file)
        bool follow_sources;
        std::function<void()> edit;
        std::vector<std::pair<std::string, std::string>> goldens;  // written file ("" for the settings file), golden
        const char* fail;  // the file whose first write fails ("" for the settings file), or null
    };
    const auto remove_instance = [this](ACF_VARIABLE_TYPE_ENUM v, const char* to) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        p.set_to(to);
        ASSERT_TRUE(storage->remove_instance_assignment(&p));
    };
    const auto remove_global = [this](ACF_VARIABLE_TYPE_ENUM v) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        ASSERT_TRUE(storage->remove_global_assignment(&p));
    };
    const auto transient = [this](ACF_VARIABLE_TYPE_ENUM v, const char* value, const char* to) {
        storage->set_transient_assignments_mode(true);
        set(v, value, to);
        storage->set_transient_assignments_mode(false);
    };
    const std::vector<std::pair<std::string, std::string>> with_include = {
        {"source_main.vsf", ""}, {"includes/inner.vsf", "includes/inner.vsf"}};
    const auto both_changed = [&] {
        set(ACF_VARIABLE_TYPE_SEARCH_PATH, "other_lib");
        set(ACF_VARIABLE_TYPE_LOCATION, "PIN_D5", "rst_n");
        set(ACF_VARIABLE_TYPE_LOCATION, "PIN_E6", "new_pin");
    };
    const std::vector<std::pair<std::string, std::string>> both_written = {
        {"", "written/include_and_main.vsf"}, {"includes/inner.vsf", "written/include_and_main_inner.vsf"}};
    const std::vector<WRITE_CASE> cases = {
        {"an_unchanged_include_and_a_changed_main", with_include, true,
         [&] { set(ACF_VARIABLE_TYPE_LOCATION, "PIN_F7", "clk"); },
         {{"", "written/main_only.vsf"}, {"includes/inner.vsf", "includes/inner.vsf"}}, nullptr},
        {"changes_in_the_include_and_the_main", with_include, true, both_changed, both_written, nullptr},
        {"an_include_losing_a_line_and_the_main_a_global", with_include, true,
         [&] {
             remove_instance(ACF_VARIABLE_TYPE_LOCATION, "rst_n");
             remove_global(ACF_VARIABLE_TYPE_SEARCH_PATH);
         },
         {{"", "written/removed_main.vsf"}, {"includes/inner.vsf", "written/removed_inner.vsf"}}, nullptr},
        {"the_include_fails_first", with_include, true, both_changed, both_written, "includes/inner.vsf"},
        {"the_main_fails_first", with_include, true, both_changed, both_written, ""},
        {"comments_kept_text_and_removed_lines", {{"mixed_lines.vsf", ""}}, false,
         [&] {
             set(ACF_VARIABLE_TYPE_SEARCH_PATH, "lib two", nullptr, nullptr, nullptr, "the second library");
             remove_instance(ACF_VARIABLE_TYPE_LOCATION, "data[3]");
             set(ACF_VARIABLE_TYPE_IO_STANDARD, "OFF", "clk");
             set(ACF_VARIABLE_TYPE_LOCATION, "PIN_G8", "tail");
         },
         {{"", "written/mixed_lines.vsf"}}, nullptr},
        {"transient_assignments_are_not_written", {{"hand_written.vsf", ""}}, false,
         [&] {
             transient(ACF_VARIABLE_TYPE_LOCATION, "PIN_T1", "scratch_pin");
             transient(ACF_VARIABLE_TYPE_LOCATION, "PIN_T2", "clk");  // one read from the file stays written
             set(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "Off");
         },
         {{"", "written/hand_written_transient.vsf"}}, nullptr},
    };
    for (const WRITE_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& f : c.fixtures) install(f.first, f.second);
        ASSERT_TRUE(read(settings, loading(c.follow_sources)));
        c.edit();
        const auto path_of = [&](const std::string& name) { return name.empty() ? settings : dir + "/" + name; };
        if (c.fail != nullptr) {
            const std::string fail = path_of(c.fail);
            const std::string kept = vxtest::read_file(fail);
            ASSERT_EQ(0, ::unlink(fail.c_str()));
            ASSERT_EQ(0, ::mkdir(fail.c_str(), 0755));
            vxtest::write_file(fail + "/occupant", "x");  // a directory that is not empty
            MSG_CAPTURE capture;
            EXPECT_FALSE(storage->write_settings_files(true, true));
            EXPECT_EQ(RM::UNABLE_TO_OPEN_OUTPUT_FILE, storage->get_last_error_status());
            EXPECT_TRUE(storage->get_asgn_storage()->has_changed_assignments());
            EXPECT_EQ(0, ::unlink((fail + "/occupant").c_str()));
            EXPECT_EQ(0, ::rmdir(fail.c_str()));
            vxtest::write_file(fail, kept);
            EXPECT_TRUE(storage->get_asgn_storage()->has_changed_assignments());
        }
        ASSERT_TRUE(storage->write_settings_files(true, true));
        EXPECT_FALSE(storage->get_asgn_storage()->has_changed_assignments());
        std::vector<ino_t> inodes;
        for (const auto& g : c.goldens) {
            EXPECT_EQ(vxtest::read_file(k_data + "/" + g.second), vxtest::read_file(path_of(g.first)))
                << g.first << " against " << g.second;
            inodes.push_back(inode_of(path_of(g.first)));
        }
        // Nothing left in the directories but the files themselves.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp")) << entry.path();
        EXPECT_TRUE(storage->write_settings_files(true, true));
        for (std::size_t i = 0; i < c.goldens.size(); ++i)
            EXPECT_EQ(inodes[i], inode_of(path_of(c.goldens[i].first))) << c.goldens[i].first;
        reset();
        std::filesystem::remove_all(dir + "/includes");
    }
}

// A change the change list does not name (its latest entries all written
// since) is still found and written.
TEST_F(AcfSettingsFiles, AChangeOutsideTheChangeListIsWritten) {
    install("hand_written.vsf");
    ASSERT_TRUE(read(settings, loading(false)));
    for (int i = 0; i < 10; ++i) set(ACF_VARIABLE_TYPE_LOCATION, "PIN_H1", ("extra_" + std::to_string(i)).c_str());
    ASSERT_TRUE(storage->write_settings_files(true, true));
    ACF_ASSIGNMENT* path = global(ACF_VARIABLE_TYPE_SEARCH_PATH);
    ASSERT_NE(nullptr, path);
    ASSERT_TRUE(ACF_ASSIGNMENT_TEST_ACCESS::set_value(path, "lib three"));
    ASSERT_TRUE(path->has_changed());
    ASSERT_TRUE(storage->write_settings_files(true, true));
    EXPECT_NE(std::string::npos, vxtest::read_file(settings).find("\"lib three\""));
    EXPECT_FALSE(storage->get_asgn_storage()->has_changed_assignments());
}

TEST_F(AcfSettingsFiles, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode) {
    for (const mode_t mask : {022, 077}) {
        const mode_t previous_mask = ::umask(mask);
        ::unlink(settings.c_str());
        set(ACF_VARIABLE_TYPE_SEARCH_PATH, mask == 022 ? "a" : "b");
        EXPECT_TRUE(storage->write_settings_files(true, true));
        EXPECT_EQ(0666 & ~mask, mode_of(settings)) << std::oct << mask;
        ::chmod(settings.c_str(), 0640);
        set(ACF_VARIABLE_TYPE_SEARCH_PATH, mask == 022 ? "c" : "d");
        EXPECT_TRUE(storage->write_settings_files(true, true));
        EXPECT_EQ(0640u, mode_of(settings)) << std::oct << mask;
        ::umask(previous_mask);
    }
}

TEST_F(AcfSettingsFiles, ALinkedSettingsFileIsWrittenThroughTheLink) {
    const std::string shared = install("hand_written.vsf", "shared/settings.vsf");
    ASSERT_EQ(0, ::symlink(shared.c_str(), settings.c_str()));
    ASSERT_TRUE(read(settings, loading(false)));
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "lib two");
    ASSERT_TRUE(storage->write_settings_files(true, true));
    struct stat st;
    ASSERT_EQ(0, ::lstat(settings.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(std::string::npos, vxtest::read_file(shared).find("\"lib two\""));
}

TEST_F(AcfSettingsFiles, TheFileCategoryLayout) {
    install("hand_written.vsf");
    ASSERT_TRUE(read(settings, loading(false)));
    set(ACF_VARIABLE_TYPE_TPD_REQUIREMENT, "5 ns");
    set(ACF_VARIABLE_TYPE_EDA_SIMULATION_TOOL, "ON", nullptr, nullptr, "sim_a");
    set(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "OFF", nullptr, "core");
    set(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "ON", nullptr, "alu");
    ASSERT_TRUE(storage->write_revision_file_using_file_category_model());
    const std::string written = vxtest::read_file(settings);
    EXPECT_EQ(vxtest::read_file(k_data + "/golden_layout.vsf"), written);
    EXPECT_EQ(std::string::npos, written.find("-comment"));
    EXPECT_FALSE(storage->get_asgn_storage()->has_changed_assignments());
    std::string why;
    EXPECT_TRUE(storage->verify_invariants(&why)) << why;
    // A rewrite whose file cannot be written says so, and the old file stays.
    EXPECT_FALSE(with_tiny_files([&] { return storage->write_revision_file_using_file_category_model(); }));
    EXPECT_EQ(written, vxtest::read_file(settings));
    // The layout stays: its lines are the assignments' texts now.
    set(ACF_VARIABLE_TYPE_SEARCH_PATH, "lib three");
    ASSERT_TRUE(storage->write_settings_files(true, true));
    EXPECT_NE(std::string::npos, vxtest::read_file(settings).find("\n# Fitter Assignments\n# ===="));
}

TEST(AcfFileCategoryTitles, EveryCategoryHasItsTitle) {
    const auto rows = acftest::registry_rows("acf/file_category_titles.tsv");
    ASSERT_EQ(21u, rows.size());
    for (int kind : {0, 1})
        for (const auto& row : rows)
            EXPECT_STREQ(row[2].c_str(),
                         acf_get_file_category_title(static_cast<ACF_FILE_CATEGORY_ENUM>(std::stoi(row[0])), kind));
    EXPECT_STREQ("Pin & Location Assignments", acf_get_file_category_title(static_cast<ACF_FILE_CATEGORY_ENUM>(1), 0));
    EXPECT_EQ(nullptr, acf_get_file_category_title(ACF_FILE_CATEGORY_ANY, 0));
    EXPECT_EQ(nullptr, acf_get_file_category_title(static_cast<ACF_FILE_CATEGORY_ENUM>(0), 2));
}

}  // namespace
