// Tests of the catalogue's lookup maps and of the section, context and
// default queries over the context tables: the maps against plain scans of
// the columns, the named rows and answers, the internal errors, the life
// cycle of the maps and their first use from racing threads.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "acf_context.h"
#include "acf_manager_seam.h"
#include "acf_maps.h"
#include "acf_table.h"
#include "diagpost.h"
#include "acf_test_support.h"
#include "vx_test_support.h"

namespace {

// The cast checks no range, so loops stay within 1 to the count of the enum. Zero is the NONE
// value, and k_context_cases passes -5 through a cast of its own on purpose.
ACF_VARIABLE_TYPE_ENUM var(int v) { return static_cast<ACF_VARIABLE_TYPE_ENUM>(v); }
ACF_ENUM_VALUE_ENUM val(int v) { return static_cast<ACF_ENUM_VALUE_ENUM>(v); }
// A std::string cannot be built from a null pointer, so null becomes a visible text of its own.
// This keeps a null answer apart from an empty one and lets comparisons go by content instead of
// by address.
std::string str(const char* s) { return s ? s : "<null>"; }
const DEV_FAMILY_ENUM k_any = DEV_FAMILY_GENERIC;

using acftest::internal_error;

// Callers index the columns of each row directly, so a table read through here must keep its
// column order: the name or old name first, then what it maps to.
std::vector<std::vector<std::string>> registry_rows(const std::string& name) {
    return acftest::registry_rows("acf/" + name);
}

// ---- text lookups ----------------------------------------------------------------

struct TEXT_CASE {
    // The text is passed on as it stands, null and empty included; both must give 0 from the three
    // maps.
    const char* text;
    int value_map;      // acf_string_to_enum_type_enum
    int keyword_map;    // acf_string_to_variable_type_enum
    int user_name_map;  // acf_user_name_to_variable_type_enum
};

// Zero means not found. The rows show how the maps differ: "VECTOR_TEXT_FILE" is known to the user
// name map alone and leads to VECTOR_SOURCE_FILE, while "vector_source_file" is a keyword and is
// found by both variable maps. The enum value map shares none of these variable names.
const TEXT_CASE k_text_cases[] = {
    {"ON", ACF_ENUM_VALUE_ON, 0, 0},
    {"On", ACF_ENUM_VALUE_ON, 0, 0},
    {"on", ACF_ENUM_VALUE_ON, 0, 0},
    {"Use global settings", ACF_ENUM_VALUE_USE_GLOBAL_SETTINGS, 0, 0},
    {"use_GLOBAL_settings", ACF_ENUM_VALUE_USE_GLOBAL_SETTINGS, 0, 0},
    {"VECTOR_TEXT_FILE", 0, 0, ACF_VARIABLE_TYPE_VECTOR_SOURCE_FILE},
    {"vector_source_file", 0, ACF_VARIABLE_TYPE_VECTOR_SOURCE_FILE, ACF_VARIABLE_TYPE_VECTOR_SOURCE_FILE},
    {"VERILOG_VH_FILE", 0, 0, ACF_VARIABLE_TYPE_VERILOG_INCLUDE_FILE},
    {"SPEED_DISK_USAGE_TRADEOFF", 0, 0, ACF_VARIABLE_TYPE_SMART_RECOMPILE},
    {"Optimization Technique", 0, 0, ACF_VARIABLE_TYPE_OPTIMIZATION_TECHNIQUE},
    {"location", 0, ACF_VARIABLE_TYPE_LOCATION, ACF_VARIABLE_TYPE_LOCATION},
    {" LOCATION", 0, 0, 0},  // texts are not trimmed
    {"", 0, 0, 0},
    {nullptr, 0, 0, 0},
};

class ACF_TEXT_LOOKUP : public testing::TestWithParam<TEXT_CASE> {};

// Each map is reached through two functions, and both must give the same answer for the same text,
// so each expected number is checked twice.
TEST_P(ACF_TEXT_LOOKUP, FindsByNameInAnyLetterCase) {
    const TEXT_CASE& c = GetParam();
    EXPECT_EQ(c.value_map, acf_string_to_enum_type_enum(c.text));
    EXPECT_EQ(c.value_map, acf_user_string_to_enum_type(c.text));
    EXPECT_EQ(c.keyword_map, acf_string_to_variable_type_enum(c.text));
    EXPECT_EQ(c.keyword_map, acf_string_to_variable_type(c.text));
    EXPECT_EQ(c.user_name_map, acf_user_name_to_variable_type_enum(c.text));
    EXPECT_EQ(c.user_name_map, acf_user_name_to_variable_type(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, ACF_TEXT_LOOKUP, testing::ValuesIn(k_text_cases), vxtest::CASE_INDEX_NAME());

// The maps answer what a scan of the columns in insertion order gives: the
// first insertion of a key (ignoring case) wins.
TEST(AcfMaps, AgreeWithFirstInsertionOverTheColumns) {
    // std::map::emplace leaves an existing key alone, so the order of the loops is the order of
    // precedence. The value names go in before the user strings; merging the two loops would let a
    // user string of a low value take a key that is the name of a higher one.
    std::map<std::string, int> values, names;
    for (int v = 1; v <= ACF_ENUM_VALUE_COUNT; ++v) values.emplace(vxtest::lower(acf_enum_type_to_string(val(v))), v);
    for (int v = 1; v <= ACF_ENUM_VALUE_COUNT; ++v)
        values.emplace(vxtest::lower(acf_enum_type_to_user_string(val(v))), v);
    // The number of distinct lower-case keys, not of insertions, since duplicates collapse. It
    // changes when a table row adds or removes a distinct text.
    EXPECT_EQ(582u, values.size());
    for (const auto& [key, v] : values) EXPECT_EQ(v, acf_string_to_enum_type_enum(key.c_str())) << key;

    // Null and empty texts are dropped here, in line with the lookup, which answers 0 for both.
    auto add = [&names](const char* text, int v) {
        if (text && *text) names.emplace(vxtest::lower(text), v);
    };
    // User names that differ from their keyword go in first and so win over old names, keywords
    // and captions. Building a std::string on one side makes the test compare texts; two plain
    // pointers would be compared by address.
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v)
        if (acf_get_variable_user_name(var(v)) != std::string(acf_variable_type_to_string(var(v))))
            add(acf_get_variable_user_name(var(v)), v);
    // The first column is the old name and the second a current keyword, resolved through the
    // keyword map. An unknown keyword would enter 0 as the expected answer.
    for (const auto& row : registry_rows("old_variable_names.tsv"))
        add(row[0].c_str(), acf_string_to_variable_type_enum(row[1].c_str()));
    // Keywords come after the old names, so where an old name of one variable equals the keyword
    // of another, the user name map is expected to follow the old name.
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v) add(acf_variable_type_to_string(var(v)), v);
    // Captions have the lowest precedence and only fill keys that are still free. A caption equal
    // to the user name is skipped.
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v)
        if (acf_get_variable_ui_name_string(var(v)) != std::string(acf_get_variable_user_name(var(v))))
            add(acf_get_variable_ui_name_string(var(v)), v);
    EXPECT_EQ(3295u, names.size());
    for (const auto& [key, v] : names) EXPECT_EQ(v, acf_user_name_to_variable_type_enum(key.c_str())) << key;
    // The keyword map has no such precedence to settle: each keyword must lead back to its own
    // variable, which also shows that no two variables share one.
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v)
        EXPECT_EQ(v, acf_string_to_variable_type_enum(acf_variable_type_to_string(var(v))));
}

TEST(AcfMaps, SectionsByKeywordAndUserName) {
    // Two different names lead to section 42, and letter case plays no part in either.
    EXPECT_EQ(42, acf_user_string_to_section_type("FENWOLD_REGION"));
    EXPECT_EQ(42, acf_user_string_to_section_type("blenk_region"));
    for (const char* clique : {"Clique", "CLIQUE", "clique"}) EXPECT_EQ(39, acf_user_string_to_section_type(clique));
    EXPECT_EQ(2, acf_user_string_to_section_type("COMPILER_SETTINGS_LIST"));
    EXPECT_EQ(1, acf_user_string_to_section_type("FILES"));
    EXPECT_EQ(0, acf_user_string_to_section_type(nullptr));
    // The same text gave 2 from the user name lookup above: it is a user name and not a keyword,
    // so the keyword map must not know it.
    EXPECT_EQ(0, acf_string_to_section_type_enum("COMPILER_SETTINGS_LIST"));
    EXPECT_EQ(0, acf_string_to_section_type_enum(nullptr));
    for (int s = 1; s <= ACF_SECTION_COUNT; ++s) {
        const std::string keyword = vxtest::lower(acf_get_section_name(static_cast<ACF_SECTION_TYPE_ENUM>(s)));
        EXPECT_EQ(s, acf_string_to_section_type(keyword.c_str())) << keyword;
        // Section 42 is left out here and is checked in the user name map by the two names at the
        // start of the test. For the other sections the user name map also accepts the keyword.
        if (s != 42) {
            EXPECT_EQ(s, acf_user_string_to_section_type(keyword.c_str())) << keyword;
        }
    }
}

TEST(AcfMaps, EmptyValueTextIsAnsweredBeforeTheMapIsBuilt) {
    // Tests that ran earlier in the process may have built the map, so it is released first. The
    // pointer staying null after the empty text shows that the lookup returned early, and "off"
    // then shows that a real text does build it.
    acf_delete_lookup_maps();
    EXPECT_EQ(0, acf_string_to_enum_type_enum(""));
    EXPECT_EQ(nullptr, acf_lookup_map_pointer(ACF_LOOKUP_MAP_ENUM_VALUE));
    EXPECT_EQ(ACF_ENUM_VALUE_OFF, acf_string_to_enum_type_enum("off"));
    EXPECT_NE(nullptr, acf_lookup_map_pointer(ACF_LOOKUP_MAP_ENUM_VALUE));
}

struct RENAME_CASE {
    const char* variable;  // any name of the variable
    const char* old_value;
    const char* new_value;  // null: not renamed
};

// The same old text can mean different things: "OFF" becomes "Low" for POWER_UP_LEVEL, while "Off"
// is left alone for SMART_RECOMPILE. Old values match in any letter case, as "nORMAL" shows, and
// the new value comes back in the spelling of the table. A missing variable or a null old value
// gives null.
const RENAME_CASE k_rename_cases[] = {
    {"SMART_RECOMPILE", "Normal", "Off"},
    {"SMART_RECOMPILE", "nORMAL", "Off"},
    {"SMART_RECOMPILE", "Off", nullptr},
    {"POWER_UP_LEVEL", "OFF", "Low"},
    {"POWER_UP_LEVEL", "ON", "High"},
    {"INCREMENTAL_COMPILATION", "on", "FULL_INCREMENTAL_COMPILATION"},
    {"GJ_SIGNAL_SECURITY_LEVEL", "FSDA_LEVEL_AUTO", "Auto"},
    {"", "Normal", nullptr},
    {"SMART_RECOMPILE", nullptr, nullptr},
};

class ACF_RENAME : public testing::TestWithParam<RENAME_CASE> {};

TEST_P(ACF_RENAME, GivesTheNewValueWhateverTheFamily) {
    const RENAME_CASE& c = GetParam();
    const ACF_VARIABLE_TYPE_ENUM v = acf_user_name_to_variable_type_enum(c.variable);
    // Only the row with an empty name may resolve to NONE. Without this stop, a misspelt variable
    // would give null and a row that expects no rename would pass for the wrong reason.
    ASSERT_EQ(*c.variable == 0, v == ACF_VARIABLE_TYPE_NONE);
    for (DEV_FAMILY_ENUM family : {DEV_FAMILY_MIRL, k_any})
        EXPECT_EQ(str(c.new_value), str(acf_convert_old_value_to_new(v, c.old_value, family)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ACF_RENAME, testing::ValuesIn(k_rename_cases), vxtest::CASE_INDEX_NAME());

TEST(AcfMaps, EveryRenameRowIsReached) {
    const auto rows = registry_rows("value_renames.tsv");
    // The count is asserted first because an empty table would let the loop below pass without
    // checking anything.
    ASSERT_EQ(76u, rows.size());
    for (const auto& row : rows) {
        const ACF_VARIABLE_TYPE_ENUM v = acf_user_name_to_variable_type_enum(row[0].c_str());
        ASSERT_NE(0, v) << row[0];
        // The first row of an old value wins; no variable lists one twice.
        EXPECT_EQ(row[2], str(acf_convert_old_value_to_new(v, row[1].c_str(), k_any))) << row[0];
    }
}

TEST(AcfMaps, CaptionsAreMatchedWithTheirCase) {
    const auto v = ACF_VARIABLE_TYPE_ACTIVE_SERIAL_CLOCK;
    // The last argument admits the name of the enum value beside the caption. It does not relax
    // the caption: "100 mhz internal oscillator" fails with either setting, while "freq_100mhz" is
    // found in lower case, but only when the argument is true.
    EXPECT_EQ(ACF_ENUM_VALUE_FREQ_100MHZ, acf_variable_ui_string_to_enum(v, "100 MHz Internal Oscillator", false));
    EXPECT_EQ(0, acf_variable_ui_string_to_enum(v, "100 mhz internal oscillator", false));
    EXPECT_EQ(0, acf_variable_ui_string_to_enum(v, "100 mhz internal oscillator", true));
    EXPECT_EQ(ACF_ENUM_VALUE_FREQ_100MHZ, acf_variable_ui_string_to_enum(v, "freq_100mhz", true));
    EXPECT_EQ(0, acf_variable_ui_string_to_enum(v, "freq_100mhz", false));
    EXPECT_EQ(0, acf_variable_ui_string_to_enum(v, nullptr, true));
}

TEST(AcfMaps, TclSetCommandsAndTheirCache) {
    // The answer tells whether the word is a set command, and the flag is what the call writes
    // through its pointer. The flag is false only for the global, instance and parameter commands.
    // It is true for the two location commands and also for words that are no command, such as
    // "set_location" or a command with a trailing space.
    struct {
        const char* word;
        bool answer;
        bool flag;
    } cases[] = {{"SET_GLOBAL_ASSIGNMENT", true, false},    {"set_instance_assignment", true, false},
                 {"set_location_assignment", true, true},   {"Set_HPS_Location_Assignment", true, true},
                 {"set_parameter", true, false},            {"set_location", false, true},
                 {"set_global_assignment ", false, true}};
    for (int round = 0; round < 2; ++round) {  // the second round reads the cache
        for (const auto& c : cases) {
            // Starting from the opposite value makes the check fail if the call leaves the flag
            // unwritten.
            bool flag = !c.flag;
            EXPECT_EQ(c.answer, acf_is_tcl_set_command(c.word, &flag)) << c.word;
            EXPECT_EQ(c.flag, flag) << c.word;
        }
    }
    bool flag = true;
    EXPECT_FALSE(acf_is_tcl_set_command(nullptr, &flag));
    // The flag is optional: a caller that wants only the answer may pass null.
    EXPECT_TRUE(acf_is_tcl_set_command("set_global_assignment", nullptr));
}

TEST(AcfMaps, ObsoleteNamesAndFeatureTraits) {
    EXPECT_FALSE(acf_is_obsolete_name(""));
    EXPECT_FALSE(acf_is_obsolete_name(nullptr));
    EXPECT_TRUE(acf_is_obsolete_name("adv_netlist_opt_fit_le_duplication"));
    EXPECT_FALSE(acf_is_obsolete_name("LOCATION"));
    const ACF_FEATURE_TO_TRAIT_MAP* map = acf_get_feature_to_trait_map();
    ASSERT_NE(nullptr, map);
    // The second call must return the same object, so the map is built once and kept until it is
    // released.
    EXPECT_EQ(map, acf_get_feature_to_trait_map());
    // The size is asserted before the entries are read because at() throws for a key that is
    // absent. The keys are plain numbers from 0, so 9 is the last of the ten.
    ASSERT_EQ(10u, map->size());
    EXPECT_EQ(ACF_VARIABLE_TRAIT_TYPE_UPDATE_ASE_FEATURE_TIME_WHEN_CHANGED, map->at(static_cast<ACF_FEATURE_TYPE_ENUM>(0)));
    EXPECT_EQ(ACF_VARIABLE_TRAIT_TYPE_UPDATE_CHIP_EDITOR_FEATURE_TIME_WHEN_CHANGED,
              map->at(static_cast<ACF_FEATURE_TYPE_ENUM>(8)));
    EXPECT_EQ(ACF_VARIABLE_TRAIT_TYPE_UPDATE_SSN_FEATURE_TIME_WHEN_CHANGED, map->at(static_cast<ACF_FEATURE_TYPE_ENUM>(9)));
}

// ---- life cycle --------------------------------------------------------------------

// Touches map `k` (0..10) and gives the answer read.
long use_map(std::size_t k) {
    bool flag = false;
    switch (k) {
        case 0: return acf_string_to_enum_type_enum("Use global settings");
        case 1: return acf_string_to_variable_type_enum("location");
        case 2: return acf_user_name_to_variable_type_enum("VECTOR_TEXT_FILE");
        case 3: return acf_string_to_section_type_enum("chip");
        case 4: return acf_user_string_to_section_type("Clique");
        case 5: return static_cast<long>(acf_get_section_file_types(ACF_SECTION_TYPE_EDA_TOOL_SETTINGS).size());
        case 6:
            return static_cast<long>(acf_get_variable_section_types(ACF_VARIABLE_TYPE_OUTPUT_IO_TIMING_ENDPOINT).size());
        case 7: return acf_check_assignment_context(ACF_VARIABLE_TYPE_LOCATION, true, true, false, false, false, nullptr);
        case 8: return std::string(str(acf_convert_old_value_to_new(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "Smart", k_any))) == "On";
        case 9: return static_cast<long>(acf_get_feature_to_trait_map()->size());
        default: return acf_is_tcl_set_command("set_location_assignment", &flag);
    }
}

std::vector<long> use_every_map() {
    std::vector<long> answers;
    for (std::size_t k = 0; k < ACF_LOOKUP_MAP_COUNT; ++k) answers.push_back(use_map(k));
    return answers;
}

TEST(AcfMaps, DeleteNullsEveryPointerAndTheNextLookupRebuilds) {
    // This first pass makes sure that each map exists, whatever earlier tests left behind, and
    // keeps the answers to compare with those after the rebuild.
    const std::vector<long> before = use_every_map();
    std::vector<long> builds;
    for (int m = 0; m < ACF_LOOKUP_MAP_COUNT; ++m) {
        EXPECT_NE(nullptr, acf_lookup_map_pointer(static_cast<ACF_LOOKUP_MAP>(m))) << m;
        // Build counts grow over the whole process, so the test keeps the starting numbers and
        // checks the difference instead of a fixed total.
        builds.push_back(acf_lookup_map_build_count(static_cast<ACF_LOOKUP_MAP>(m)));
    }
    acf_delete_lookup_maps();
    for (int m = 0; m < ACF_LOOKUP_MAP_COUNT; ++m)
        EXPECT_EQ(nullptr, acf_lookup_map_pointer(static_cast<ACF_LOOKUP_MAP>(m))) << m;
    acf_delete_lookup_maps();  // a second release finds nothing to free
    EXPECT_EQ(before, use_every_map());
    // Exactly one more build per map: the lookup after the release built it again, and neither of
    // the two releases counted as a build.
    for (int m = 0; m < ACF_LOOKUP_MAP_COUNT; ++m)
        EXPECT_EQ(builds[m] + 1, acf_lookup_map_build_count(static_cast<ACF_LOOKUP_MAP>(m))) << m;
}

TEST(AcfMaps, RacingThreadsBuildEachLockedMapOnce) {
    const std::vector<long> expected = use_every_map();
    // Thread timing differs from run to run, so the race is repeated, each time from released
    // maps.
    for (int round = 0; round < 5; ++round) {
        acf_delete_lookup_maps();
        // The two unlocked maps are built by one thread first, as callers must.
        acf_get_feature_to_trait_map();
        bool flag = false;
        acf_is_tcl_set_command("set_location_assignment", &flag);
        // The counts are read after the two unlocked maps have been rebuilt. Those are therefore
        // expected to stay as they are, while each locked map must rise by one.
        std::vector<long> builds;
        for (int m = 0; m < ACF_LOOKUP_MAP_COUNT; ++m)
            builds.push_back(acf_lookup_map_build_count(static_cast<ACF_LOOKUP_MAP>(m)));
        constexpr int k_threads = 8;
        std::mutex mutex;
        std::condition_variable start;
        bool go = false;
        // Sized before the threads start, so that each thread writes only its own slot and the
        // outer vector never reallocates. This is why no lock is needed around the answers.
        std::vector<std::vector<long>> answers(k_threads);
        std::vector<std::thread> threads;
        for (int t = 0; t < k_threads; ++t)
            threads.emplace_back([&, t] {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    // The predicate covers a thread that reaches the wait after the notification
                    // as well as a spurious wake-up; in both cases the value of go decides.
                    start.wait(lock, [&] { return go; });
                }
                // Each thread starts with another map, so that builds overlap.
                std::vector<long> a(expected.size());
                for (std::size_t i = 0; i < a.size(); ++i) {
                    // With 11 maps, thread 3 visits 3, 4 and so on to 10, then 0, 1 and 2. Storing
                    // at index k instead of i puts the answers back in map order, so they compare
                    // directly with the expected ones.
                    const std::size_t k = (i + static_cast<std::size_t>(t)) % a.size();
                    a[k] = use_map(k);
                }
                answers[t] = a;
            });
        {
            // The flag changes under the same mutex the waiting threads hold while they test it,
            // so no thread can miss it between its test and its sleep.
            std::lock_guard<std::mutex> lock(mutex);
            go = true;
        }
        start.notify_all();
        // The threads hold references to locals of this round, so they must all end before the
        // answers are read and before the round goes out of scope.
        for (auto& th : threads) th.join();
        for (int t = 0; t < k_threads; ++t) EXPECT_EQ(expected, answers[t]) << "thread " << t;
        // The comparison with ACF_LOOKUP_MAP_FEATURE_TO_TRAIT relies on the order of the enum: the
        // locked maps come before it, and it and the maps after it are the unlocked ones.
        for (int m = 0; m < ACF_LOOKUP_MAP_COUNT; ++m)
            EXPECT_EQ(builds[m] + (m < ACF_LOOKUP_MAP_FEATURE_TO_TRAIT ? 1 : 0),
                      acf_lookup_map_build_count(static_cast<ACF_LOOKUP_MAP>(m)))
                << m;
    }
}

// ---- sections and variables in sections ------------------------------------------------------

TEST(AcfContext, SectionFilesAndIdentifiers) {
    using FT = std::vector<ACF_FILE_TYPE_ENUM>;
    // Vector equality includes the order, so file type 2 must come before 5. The default value
    // query relies on this order when it asks one file type after the other.
    const FT both = {static_cast<ACF_FILE_TYPE_ENUM>(2), static_cast<ACF_FILE_TYPE_ENUM>(5)};
    EXPECT_EQ(both, acf_get_section_file_types(ACF_SECTION_TYPE_THIRD_PARTY_EDA_TOOLS));
    EXPECT_EQ(both, acf_get_section_file_types(ACF_SECTION_TYPE_EDA_TOOL_SETTINGS));
    EXPECT_EQ(FT{static_cast<ACF_FILE_TYPE_ENUM>(3)}, acf_get_section_file_types(ACF_SECTION_TYPE_CHIP));
    EXPECT_EQ(FT{static_cast<ACF_FILE_TYPE_ENUM>(1)}, acf_get_section_file_types(ACF_SECTION_TYPE_FILES));
    for (int s = 1; s <= ACF_SECTION_COUNT; ++s)
        EXPECT_FALSE(acf_get_section_file_types(static_cast<ACF_SECTION_TYPE_ENUM>(s)).empty()) << s;
    const auto ft = [](int t) { return static_cast<ACF_FILE_TYPE_ENUM>(t); };
    EXPECT_TRUE(acf_section_takes_identifier(ft(5), ACF_SECTION_TYPE_CLIQUE));
    EXPECT_FALSE(acf_section_takes_identifier(ft(5), ACF_SECTION_TYPE_PARAMETERS));
    EXPECT_TRUE(acf_section_takes_identifier(ft(2), ACF_SECTION_TYPE_EDA_TOOL_SETTINGS));
    // Whether an identifier is taken depends on the pair: CLIQUE takes one in file type 5 but not
    // in file type 1.
    EXPECT_FALSE(acf_section_takes_identifier(ft(1), ACF_SECTION_TYPE_CLIQUE));
    // File type 0 stands for no particular file and gives the first row of the section, here the
    // one for file type 2. A file type the section does not have, such as 1 for CHIP, gives null.
    const ACF_SECTION_SEMANTIC_INFO* first = acf_get_section_semantic_info(ACF_SECTION_TYPE_EDA_TOOL_SETTINGS, ft(0));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(2, first->file_type);
    EXPECT_EQ(nullptr, acf_get_section_semantic_info(ACF_SECTION_TYPE_CHIP, ft(1)));
}

TEST(AcfContext, VariablesInSections) {
    const auto L = ACF_VARIABLE_TYPE_LOCATION;
    EXPECT_TRUE(acf_is_variable_allowed_in_section_type(L, ACF_SECTION_TYPE_CHIP));
    EXPECT_FALSE(acf_is_variable_allowed_in_section_type(L, ACF_SECTION_TYPE_FILES));
    EXPECT_TRUE(acf_variable_takes_target(ACF_SECTION_TYPE_CHIP, L));
    EXPECT_FALSE(acf_variable_takes_target(ACF_SECTION_TYPE_CHIP, ACF_VARIABLE_TYPE_DEVICE));
    EXPECT_TRUE(acf_variable_takes_multiple_values(ACF_SECTION_TYPE_DEFAULT_LOGIC_OPTIONS,
                                                   ACF_VARIABLE_TYPE_MESSAGE_DISABLE));
    // These two queries answer false when the variable or the section is NONE, whereas
    // acf_variable_takes_target raises an internal error for either.
    EXPECT_FALSE(acf_variable_takes_src_dest(ACF_SECTION_TYPE_CHIP, ACF_VARIABLE_TYPE_NONE));
    EXPECT_FALSE(acf_variable_takes_multiple_values(ACF_SECTION_TYPE_NONE, L));
    // The order matters here too: the first section is the one whose row is returned below when
    // the semantic query is given no section.
    const std::vector<ACF_SECTION_TYPE_ENUM> sections = {ACF_SECTION_TYPE_OPTIONS_FOR_INDIVIDUAL_NODES_ONLY,
                                                         ACF_SECTION_TYPE_IO_STANDARD,
                                                         ACF_SECTION_TYPE_DEFAULT_TIMING_REQUIREMENTS};
    EXPECT_EQ(sections, acf_get_variable_section_types(ACF_VARIABLE_TYPE_OUTPUT_IO_TIMING_ENDPOINT));
    EXPECT_EQ(ACF_SECTION_TYPE_OPTIONS_FOR_INDIVIDUAL_NODES_ONLY,
              acf_get_variable_semantic_info(ACF_VARIABLE_TYPE_OUTPUT_IO_TIMING_ENDPOINT, ACF_SECTION_TYPE_NONE)->section);
    // A debug variable is allowed in no section, not even its own.
    int debug_variables = 0;
    // The section list still names the sections of a debug variable; it is the allowed query that
    // refuses them. The counter shows that the loop met at least one such variable and did not
    // pass empty.
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v) {
        ASSERT_FALSE(acf_get_variable_section_types(var(v)).empty()) << v;
        if (!acf_test_variable_trait_of(var(v), ACF_VARIABLE_TRAIT_TYPE_IS_DEBUG)) continue;
        ++debug_variables;
        for (ACF_SECTION_TYPE_ENUM s : acf_get_variable_section_types(var(v)))
            EXPECT_FALSE(acf_is_variable_allowed_in_section_type(var(v), s)) << v;
    }
    EXPECT_GT(debug_variables, 0);
}

// ---- file-category rows ----------------------------------------------------------------------

TEST(AcfContext, FileCategoryRows) {
    const auto L = ACF_VARIABLE_TYPE_LOCATION;
    const auto tt = [](int t) { return static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(t); };
    EXPECT_TRUE(acf_test_file_category_target_type(L, tt(1), false, false));
    EXPECT_FALSE(acf_test_file_category_target_type(L, tt(0), false, false));
    EXPECT_FALSE(acf_test_file_category_target_type(L, tt(9), false, false));
    // The two low bits give the four settings of the two flags: 0 is neither, 1 the first, 2 the
    // second and 3 both. With no variable, the test must hold in each of them.
    for (int combination = 0; combination < 4; ++combination)
        EXPECT_TRUE(acf_test_file_category_target_type(ACF_VARIABLE_TYPE_NONE, tt(5), combination & 1, combination & 2));
    const auto eda = ACF_VARIABLE_TYPE_EDA_LAUNCH_TOOL;
    EXPECT_TRUE(acf_test_category_section_type(eda, static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(2), false, false, false));
    EXPECT_FALSE(acf_test_category_section_type(eda, static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(3), false, false, false));
    for (int type = 0; type < ACF_CATEGORY_SECTION_COUNT; ++type)
        EXPECT_FALSE(acf_test_category_section_type(L, static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(type), false, true,
                                                    false));
    EXPECT_EQ(1, acf_get_file_category(L));
    // Zero is a real category here and not a sign of failure; a query without a variable gives 14.
    EXPECT_EQ(0, acf_get_file_category(ACF_VARIABLE_TYPE_PERSONA_FILE));
    EXPECT_EQ(14, acf_get_file_category(ACF_VARIABLE_TYPE_NONE));
    EXPECT_EQ(3, acf_get_file_category(eda));
    EXPECT_TRUE(acf_variable_has_family_specific_defaults(ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING));
    EXPECT_FALSE(acf_variable_has_family_specific_defaults(L));
    // The report text depends on the family: the generic one has a default and DEV_FAMILY_MIRL has
    // none. The row read below holds "-1 (Unlimited)", so the report query gives a shortened form
    // and not the stored text.
    EXPECT_EQ("Unlimited", str(acf_get_report_window_default(ACF_VARIABLE_TYPE_MAX_LABS, false, false, k_any)));
    EXPECT_EQ("<null>", str(acf_get_report_window_default(ACF_VARIABLE_TYPE_MAX_LABS, false, false, DEV_FAMILY_MIRL)));
    const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* row = acf_find_context_row(ACF_VARIABLE_TYPE_MAX_LABS, false, false, k_any);
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ("-1 (Unlimited)", acf_table_string(row->default_value));
    row = acf_find_context_row(ACF_VARIABLE_TYPE_FAMILY, false, false, k_any);
    ASSERT_NE(nullptr, row);
    EXPECT_STREQ("Tornal IV GX", acf_table_string(row->default_value));
    // Rows by source, target, entity, identifier and category.
    EXPECT_NE(nullptr, acf_find_file_category_semantic_info(L, false, true, false, nullptr, ACF_FILE_CATEGORY_ANY));
    // LOCATION belongs to category 1, so that category and ACF_FILE_CATEGORY_ANY both find the row
    // and category 2 does not.
    EXPECT_NE(nullptr, acf_find_file_category_semantic_info(L, false, true, false, nullptr,
                                                            static_cast<ACF_FILE_CATEGORY_ENUM>(1)));
    EXPECT_EQ(nullptr, acf_find_file_category_semantic_info(L, false, true, false, nullptr,
                                                            static_cast<ACF_FILE_CATEGORY_ENUM>(2)));
    // An empty identifier counts as one that is given, so it does not match the row that null
    // found above.
    EXPECT_EQ(nullptr, acf_find_file_category_semantic_info(L, false, true, false, "", ACF_FILE_CATEGORY_ANY));
    row = acf_find_file_category_semantic_info(eda, false, false, true, "any_tool", ACF_FILE_CATEGORY_ANY);
    ASSERT_NE(nullptr, row);
    EXPECT_TRUE(row->has_entity);
    // The trait holds for one combination only; turning either of the last two flags around makes
    // the answer false.
    EXPECT_TRUE(acf_test_category_trait_of(eda, static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(0), false, false, false, true));
    EXPECT_FALSE(acf_test_category_trait_of(eda, static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(0), false, false, true, true));
    EXPECT_FALSE(acf_test_category_trait_of(eda, static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(0), false, false, false, false));
}

struct CONTEXT_CASE {
    ACF_VARIABLE_TYPE_ENUM variable;
    // The flags stand in the order of the arguments of acf_check_assignment_context. Its sixth
    // argument is not part of the case; the test passes false for it.
    bool source, target, entity, global;
    const char* id;
    // Zero means that the context is accepted; other numbers name the reason for refusing it.
    int code;
};

// The first LOCATION row is accepted, and the others each break it in one way: no target gives 14,
// an added source 15, an added entity 12 and an added identifier 13. EDA_LAUNCH_TOOL needs an
// identifier, and there null and "" both give 13. NONE is accepted with everything set, while a
// value outside the variables, above or below, gives 42.
const CONTEXT_CASE k_context_cases[] = {
    {ACF_VARIABLE_TYPE_LOCATION, false, true, false, false, nullptr, 0},
    {ACF_VARIABLE_TYPE_LOCATION, false, false, false, false, nullptr, 14},
    {ACF_VARIABLE_TYPE_LOCATION, false, false, false, true, nullptr, 14},
    {ACF_VARIABLE_TYPE_LOCATION, true, true, false, false, nullptr, 15},
    {ACF_VARIABLE_TYPE_LOCATION, false, true, true, false, nullptr, 12},
    {ACF_VARIABLE_TYPE_LOCATION, false, true, false, false, "id", 13},
    {ACF_VARIABLE_TYPE_EDA_LAUNCH_TOOL, false, false, false, true, nullptr, 13},
    {ACF_VARIABLE_TYPE_EDA_LAUNCH_TOOL, false, false, false, true, "", 13},
    {ACF_VARIABLE_TYPE_EDA_LAUNCH_TOOL, false, false, false, true, "my_tool", 0},
    {ACF_VARIABLE_TYPE_EDA_LAUNCH_TOOL, false, false, true, false, "my_tool", 0},
    {ACF_VARIABLE_TYPE_EDA_LAUNCH_TOOL, false, false, false, false, nullptr, 12},
    {ACF_VARIABLE_TYPE_FAMILY, false, false, false, true, nullptr, 0},
    {ACF_VARIABLE_TYPE_FAMILY, false, true, false, false, nullptr, 14},
    {ACF_VARIABLE_TYPE_PARAMETER, true, true, false, false, nullptr, 0},
    {ACF_VARIABLE_TYPE_NONE, true, true, true, false, "", 0},
    {ACF_VARIABLE_TYPE_ACF_ACF_LAST_VARIABLE, false, false, false, true, nullptr, 42},
    {static_cast<ACF_VARIABLE_TYPE_ENUM>(-5), false, true, false, false, nullptr, 42},
};

class ACF_CONTEXT_CHECK : public testing::TestWithParam<CONTEXT_CASE> {};

TEST_P(ACF_CONTEXT_CHECK, GivesTheContextError) {
    const CONTEXT_CASE& c = GetParam();
    EXPECT_EQ(c.code, acf_check_assignment_context(c.variable, c.source, c.target, c.entity, c.global, false, c.id));
}

INSTANTIATE_TEST_SUITE_P(Cases, ACF_CONTEXT_CHECK, testing::ValuesIn(k_context_cases), vxtest::CASE_INDEX_NAME());

// The inputs are those of the EDA_LAUNCH_TOOL case that gives 13 in k_context_cases. Only the
// sixth argument differs, and it turns the code into 12.
TEST(AcfContext, SkippingTheIdentifierProbeLeavesItToTheRowScan) {
    // Without the probe the row scan runs: its first row wants an identifier.
    EXPECT_EQ(12, acf_check_assignment_context(ACF_VARIABLE_TYPE_EDA_LAUNCH_TOOL, false, false, false, true, true,
                                               nullptr));
}

// ---- defaults and lists ------------------------------------------------------------------------

class RECORDING_MANAGER : public ACF_CATALOGUE_MANAGER {
public:
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                             bool flag, DEV_FAMILY_ENUM family) override {
        // One call becomes one entry of variable, identifier, flag and family. For example,
        // "295||0|14;" is variable 295 with an empty identifier, the flag off and family 14.
        // Entries add up in call order, so a test clears the text between queries.
        m_seen += std::to_string(variable) + "|" + str(section_identifier) + "|" + (flag ? "1" : "0") + "|" +
                  std::to_string(family) + ";";
        return flag ? m_answer_for_entity_files : m_answer;
    }
    std::string m_seen;
    // Null stands for a manager without a default, which makes the query go on to its next file
    // type. The manager does not own these pointers; they must outlive the query.
    const char* m_answer = nullptr;
    const char* m_answer_for_entity_files = nullptr;
};

TEST(AcfContext, DefaultValueAsksTheManagerFileTypeByFileType) {
    RECORDING_MANAGER manager;
    // The manager lives on the stack, so the previous one has to be put back before the test
    // returns. The checks in between are EXPECTs because a failing ASSERT would leave early and
    // keep a dangling pointer installed.
    ACF_CATALOGUE_MANAGER* previous = acf_catalogue_set_manager(&manager);
    const auto v = ACF_VARIABLE_TYPE_EDA_LAUNCH_TOOL;
    EXPECT_EQ(nullptr, acf_get_variable_default_value(v, ACF_SECTION_TYPE_EDA_TOOL_SETTINGS, DEV_FAMILY_MIRL));
    // The section has two file types, 2 and 5, and gives one question for each, the flag off and
    // then on. The first null does not end the search. EDA_TOOL_SETTINGS passes an empty
    // identifier, while THIRD_PARTY_EDA_TOOLS below passes null.
    EXPECT_EQ("295||0|14;295||1|14;", manager.m_seen);
    manager.m_seen.clear();
    EXPECT_EQ(nullptr, acf_get_variable_default_value(v, ACF_SECTION_TYPE_THIRD_PARTY_EDA_TOOLS, k_any));
    EXPECT_EQ("295|<null>|0|58;295|<null>|1|58;", manager.m_seen);
    manager.m_seen.clear();
    manager.m_answer = "Off";
    EXPECT_STREQ("Off", acf_get_variable_default_value(v, ACF_SECTION_TYPE_EDA_TOOL_SETTINGS, k_any));
    // An answer that is not null ends the search, so the second file type is not asked.
    EXPECT_EQ("295||0|58;", manager.m_seen);
    manager.m_seen.clear();
    manager.m_answer = nullptr;
    manager.m_answer_for_entity_files = "On";
    EXPECT_STREQ("On", acf_get_variable_default_value(v, ACF_SECTION_TYPE_PARAMETERS, k_any));
    EXPECT_EQ("295|<null>|1|58;", manager.m_seen);
    manager.m_seen.clear();
    // The answer for entity files is still "On", but CHIP is asked with the flag off and so gets
    // the null one.
    EXPECT_EQ(nullptr, acf_get_variable_default_value(ACF_VARIABLE_TYPE_LOCATION, ACF_SECTION_TYPE_CHIP, k_any));
    EXPECT_EQ("155|<null>|0|58;", manager.m_seen);
    acf_catalogue_set_manager(previous);
}

TEST(AcfContext, VariablesOfAFamilyAreAppended) {
    // The entry placed here beforehand shows that the function appends and never clears. With both
    // flags off it finds nothing to add, so the size stays 1.
    ACF_VARIABLE_TYPE_LIST list = {ACF_VARIABLE_TYPE_FAMILY};
    acf_get_list_of_variables_for_family(&list, k_any, false, false);
    EXPECT_EQ(1u, list.size());
    acf_get_list_of_variables_for_family(&list, k_any, true, false);
    auto count = [&list](ACF_VARIABLE_TYPE_ENUM v) { return std::count(list.begin(), list.end(), v); };
    // One is the entry placed beforehand and the other is new: duplicates are avoided within a
    // call, not against what the list already holds. The order check below skips the first entry
    // for the same reason.
    EXPECT_EQ(2, count(ACF_VARIABLE_TYPE_FAMILY));
    EXPECT_EQ(0, count(ACF_VARIABLE_TYPE_LOCATION));
    EXPECT_TRUE(std::is_sorted(list.begin() + 1, list.end()));
    list.clear();
    acf_get_list_of_variables_for_family(&list, k_any, false, true);
    EXPECT_EQ(1, count(ACF_VARIABLE_TYPE_LOCATION));
    EXPECT_EQ(0, count(ACF_VARIABLE_TYPE_FAMILY));
    EXPECT_EQ(1, count(ACF_VARIABLE_TYPE_MESSAGE_DISABLE));  // a target in its entity row
    list.clear();
    acf_get_list_of_variables_for_family(&list, k_any, true, true);
    EXPECT_EQ(1, count(ACF_VARIABLE_TYPE_MESSAGE_DISABLE));  // at most once per call
    // The size for the generic family is the yardstick: a particular family must give a shorter
    // list.
    const std::size_t all = list.size();
    list.clear();
    acf_get_list_of_variables_for_family(&list, DEV_FAMILY_ULVET1K, true, true);
    EXPECT_LT(list.size(), all);
    EXPECT_EQ(0, count(ACF_VARIABLE_TYPE_ACTIVE_SERIAL_CLOCK));  // names only another family
    for (ACF_VARIABLE_TYPE_ENUM v : list) EXPECT_TRUE(acf_variable_includes_family(v, DEV_FAMILY_ULVET1K)) << v;
}

TEST(AcfContext, InternalErrors) {
    EXPECT_EQ("sect != ACF_SECTION_TYPE_NONE", internal_error([] { acf_get_section_file_types(ACF_SECTION_TYPE_NONE); }));
    EXPECT_EQ("sect != ACF_SECTION_TYPE_NONE",
              internal_error([] { acf_section_takes_identifier(ACF_FILE_TYPE_NONE, ACF_SECTION_TYPE_NONE); }));
    // The section and the variable are checked separately, so each of these two calls breaks one
    // condition and keeps the other argument valid.
    EXPECT_EQ("sect != ACF_SECTION_TYPE_NONE",
              internal_error([] { acf_variable_takes_target(ACF_SECTION_TYPE_NONE, ACF_VARIABLE_TYPE_LOCATION); }));
    EXPECT_EQ("var != ACF_VARIABLE_TYPE_NONE",
              internal_error([] { acf_variable_takes_target(ACF_SECTION_TYPE_CHIP, ACF_VARIABLE_TYPE_NONE); }));
    EXPECT_EQ("variable_list != NULL",
              internal_error([] { acf_get_list_of_variables_for_family(nullptr, DEV_FAMILY_GENERIC, true, true); }));
    ACF_CATALOGUE_MANAGER* previous = acf_catalogue_set_manager(nullptr);
    EXPECT_EQ("acf_mgr != NULL", internal_error([] {
                  acf_get_variable_default_value(ACF_VARIABLE_TYPE_FAMILY, ACF_SECTION_TYPE_CHIP, DEV_FAMILY_GENERIC);
              }));
    // A manager is installed so that the missing section is the only condition broken by the next
    // call. It too is taken out again before it goes out of scope.
    RECORDING_MANAGER manager;
    acf_catalogue_set_manager(&manager);
    EXPECT_EQ("sect != ACF_SECTION_TYPE_NONE", internal_error([] {
                  acf_get_variable_default_value(ACF_VARIABLE_TYPE_FAMILY, ACF_SECTION_TYPE_NONE, DEV_FAMILY_GENERIC);
              }));
    acf_catalogue_set_manager(previous);
}

}  // namespace
