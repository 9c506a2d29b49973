// Tests of the assignment catalogue's lookups: the compiled tables against the
// registry they are generated from, the generated indexes against plain scans
// of the row tables, and the edge cases of the lookups and text helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "acf_manager_seam.h"
#include "acf_table.h"
#include "basicutil.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "lockkit.h"
#include "acf_test_support.h"
#include "vx_test_support.h"

namespace {

// ---- the registry ----------------------------------------------------------------

using ROW = std::map<std::string, std::string>;

// Returns one map per data line, keyed by the column names of the header line. A row with fewer
// cells than the header lacks the later keys, so a caller's at() throws and the test fails instead
// of comparing against an empty text. Cells beyond the header are dropped.
std::vector<ROW> read_table(const std::string& name) {
    std::ifstream in(std::string(ACF_REGISTRY_DIR) + "/acf/" + name);
    std::vector<ROW> rows;
    std::string line;
    std::vector<std::string> header;
    // This covers both a file that can't be opened and an empty one. The caller gets no rows,
    // which its row count assertion then reports.
    if (!std::getline(in, line)) return rows;
    header = vxtest::split(line, '\t');
    while (std::getline(in, line)) {
        std::vector<std::string> cells = vxtest::split(line, '\t');
        ROW row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// The int parameter lets tests loop over numbers and pass ones outside the enumeration, such as -1
// or 1604.
ACF_VARIABLE_TYPE_ENUM var(int v) { return static_cast<ACF_VARIABLE_TYPE_ENUM>(v); }
ACF_ENUM_VALUE_ENUM val(int v) { return static_cast<ACF_ENUM_VALUE_ENUM>(v); }
// Building a std::string from a null pointer is undefined, so null becomes a visible text here.
// Where a registry cell is compared through this helper, a null answer shows up as a mismatch and
// not as a crash.
std::string str(const char* s) { return s ? s : "<null>"; }

// The text of the internal error `f` raises ("" when none), with its module tag.
using acftest::internal_error;

// ---- the compiled tables are the registry --------------------------------------------

TEST(AcfCatalogueTables, VariableColumnsMatchTheRegistry) {
    const std::vector<ROW> rows = read_table("variables.tsv");
    // The exact count is asserted before the loop because a missing or cut-off file would
    // otherwise leave little or nothing to compare and the test would pass.
    ASSERT_EQ(rows.size(), 1603u);
    std::map<int, int> types, resolutions;
    int user_names = 0, descriptions = 0, families = 0;
    for (const ROW& r : rows) {
        const ACF_VARIABLE_TYPE_ENUM v = var(std::stoi(r.at("value")));
        // Adds the keyword to each failure message inside this iteration. Without it, a failed
        // expectation would not tell which of the 1603 rows it belongs to.
        SCOPED_TRACE(r.at("keyword"));
        EXPECT_EQ(r.at("keyword"), acf_variable_type_to_string(v));
        EXPECT_NE(std::string(), acf_variable_type_to_string(v));
        const std::string& user = r.at("user_name");
        const std::string& ui = r.at("ui_name");
        // An empty user_name cell means that the lookup answers with the keyword, not with an
        // empty text.
        EXPECT_EQ(user.empty() ? r.at("keyword") : user, acf_get_variable_user_name(v));
        // The UI name falls back in two steps: the caption, then the user name, then the keyword.
        // Description and smart action have no such fallback, and an empty cell must come back as
        // an empty text.
        EXPECT_EQ(!ui.empty() ? ui : !user.empty() ? user : r.at("keyword"), acf_get_variable_ui_name_string(v));
        EXPECT_EQ(r.at("description"), acf_get_variable_desc(v));
        EXPECT_EQ(r.at("smart_action"), acf_get_variable_cmp_smart_action_string(v));
        EXPECT_EQ(std::stoi(r.at("value_type")), acf_get_value_type(v));
        EXPECT_EQ(std::stoi(r.at("resolution")), acf_get_resolution(v));
        EXPECT_EQ(!r.at("ase_categories").empty(), acf_variable_has_ase_categories(v));
        // The traits cell is a string of flags in which position t answers for trait t. Positions
        // 0 to 62 are compared; 63 is the end marker of the trait enumeration. ASSERT stops at the
        // first mismatch, so one shifted string doesn't produce dozens of failures.
        for (int t = 0; t < 63; ++t)
            ASSERT_EQ(r.at("traits")[t] == '1', acf_test_variable_trait_of(v, static_cast<ACF_VARIABLE_TRAIT_TYPE_ENUM>(t)));
        // An empty families cell means no restriction, so every family number from 0 to 58 must be
        // accepted. Otherwise position f holds the flag of family f.
        for (int f = 0; f <= 58; ++f)
            ASSERT_EQ(r.at("families").empty() || r.at("families")[f] == '1',
                      acf_variable_includes_family(v, static_cast<DEV_FAMILY_ENUM>(f)));
        // The tallies are compared with fixed totals after the loop. The row checks only show that
        // table and registry agree; the totals also notice a registry that changed together with
        // the tables.
        types[acf_get_value_type(v)]++;
        resolutions[acf_get_resolution(v)]++;
        // The bool adds 0 or 1, so this counts the rows that have a user name of their own.
        user_names += !user.empty();
        descriptions += *acf_get_variable_desc(v) != 0;
        families += !r.at("families").empty();
    }
    // The outer parentheses keep the commas of the braced list from being taken as separators of
    // macro arguments. The nine counts add up to 1603, so each variable falls under exactly one of
    // these value types.
    EXPECT_EQ((std::map<int, int>{{1, 561}, {2, 374}, {3, 148}, {4, 207}, {5, 1}, {6, 247}, {7, 52}, {8, 8}, {9, 5}}),
              types);
    EXPECT_EQ((std::map<int, int>{{1, 1167}, {2, 430}, {3, 6}}), resolutions);
    EXPECT_EQ(618, user_names);
    EXPECT_EQ(1588, descriptions);
    EXPECT_EQ(807, families);
}

TEST(AcfCatalogueTables, ValuesAndNameListsMatchTheRegistry) {
    const std::vector<ROW> values = read_table("values.tsv");
    ASSERT_EQ(values.size(), 464u);
    for (const ROW& r : values) {
        const ACF_ENUM_VALUE_ENUM v = val(std::stoi(r.at("value")));
        // Both sides are compared as std::string, which compares the text; two const char pointers
        // would be compared by address.
        EXPECT_EQ(r.at("name"), str(acf_enum_type_to_string(v)));
        EXPECT_EQ(r.at("user_string"), str(acf_enum_type_to_user_string(v)));
    }
    const std::vector<ROW> old_names = read_table("old_variable_names.tsv");
    ASSERT_EQ(old_names.size(), 172u);
    // The old-name table is filled from index 1, so registry row i is entry i + 1. The 172 rows
    // take entries 1 to 172, and the null text at 173 ends the table.
    for (std::size_t i = 0; i < old_names.size(); ++i) {
        EXPECT_EQ(old_names[i].at("old_name"), str(acf_table_string(acf_old_variable_names[i + 1].old_name)));
        EXPECT_EQ(old_names[i].at("variable"), acf_variable_type_to_string(acf_old_variable_names[i + 1].variable));
    }
    EXPECT_EQ(nullptr, acf_table_string(acf_old_variable_names[173].old_name));
    const std::vector<ROW> obsolete = read_table("obsolete_variable_names.tsv");
    ASSERT_EQ(obsolete.size(), 205u);
    // Unlike the old names, this list starts at index 0. Its 205 names take entries 0 to 204 and
    // the null text at 205 ends it, which is the end that scans of the list rely on.
    for (std::size_t i = 0; i < obsolete.size(); ++i)
        EXPECT_EQ(obsolete[i].at("keyword"), str(acf_table_string(acf_obsolete_variable_names[i])));
    EXPECT_EQ(nullptr, acf_table_string(acf_obsolete_variable_names[205]));
}

// Numbers that other libraries pass across their boundaries.
TEST(AcfCatalogueTables, PinnedNumbers) {
    // These are checked at compile time, so a renumbered enumeration stops the build. The loops
    // below then check at run time that the text tables use the same numbers.
    static_assert(ACF_VARIABLE_TYPE_FAMILY == 303 && ACF_VARIABLE_TYPE_ROOT == 309 && ACF_VARIABLE_TYPE_DEVICE == 551 &&
                      ACF_VARIABLE_TYPE_SEARCH_PATH == 280 && ACF_VARIABLE_TYPE_PROJECT_OUTPUT_DIRECTORY == 117,
                  "variable numbers");
    // The end marker is 1604 because the variables run from 1 to 1603, with 0 kept for NONE.
    static_assert(ACF_VARIABLE_TYPE_ACF_ACF_LAST_VARIABLE == 1604, "one past the last variable");
    static_assert(ACF_ENUM_VALUE_ON == 2 && ACF_ENUM_VALUE_HIGH == 61 && ACF_ENUM_VALUE_GLOBAL_CLOCK == 107,
                  "value numbers");
    static_assert(ACF_VARIABLE_TRAIT_TYPE_MAX_TRAIT_TYPE == 63 && ACF_ARGUMENT_TYPE_FAMILY == 10 &&
                      ACF_SECTION_TYPE_HPS == 46 && ACF_FILE_TYPE_ENTITY_SETTINGS_FILE == 5,
                  "small enumerations");
    const struct {
        int number;
        const char* keyword;
    } variables[] = {{303, "FAMILY"}, {309, "ROOT"}, {551, "DEVICE"}, {280, "SEARCH_PATH"}, {1, "PERSONA_FILE"},
                     {1603, "TESTING_INT_GLOBAL_DISALLOWED_IN_VNP"}, {60, "RESERVED_VARIABLE_60"},
                     {93, "RESERVED_VARIABLE_93"}, {274, "RESERVED_VARIABLE_274"}};
    for (const auto& c : variables) EXPECT_STREQ(c.keyword, acf_variable_type_to_string(var(c.number)));
    const struct {
        int number;
        const char* name;
        const char* user;
    } values[] = {{2, "ON", "On"}, {61, "HIGH", "High"}, {107, "GLOBAL_CLOCK", "Global Clock"}, {7, "CVP", "CVP"},
                  {350, "RESERVED_VALUE_350", "RESERVED_VALUE_350"}, {464, nullptr, nullptr}};
    // A null name in the table marks a number whose text isn't pinned. For 464, the highest value
    // number, it is enough that some text exists.
    for (const auto& c : values) {
        if (!c.name) {
            EXPECT_NE(nullptr, acf_enum_type_to_string(val(c.number)));
            continue;
        }
        EXPECT_STREQ(c.name, acf_enum_type_to_string(val(c.number)));
        EXPECT_STREQ(c.user, acf_enum_type_to_user_string(val(c.number)));
    }
    // The user name can differ entirely from the keyword: variable 309 has the keyword ROOT but
    // presents itself as TOP_LEVEL_ENTITY.
    EXPECT_STREQ("TOP_LEVEL_ENTITY", acf_get_variable_user_name(ACF_VARIABLE_TYPE_ROOT));
}

// ---- the generated indexes answer as scans of the row tables would ---------------------

TEST(AcfCatalogueIndexes, DebugFlagIsThatOfTheFirstRowOfThePair) {
    // Rebuilds the answer for each pair of variable and value by a plain scan and compares it with
    // both index lookups. The table can list a pair several times, for different families, and
    // only its first row decides the debug flag. If a pair has a plain row followed by a debug
    // row, the answer is false.
    int debug_pairs = 0;
    for (int v = 0; v <= ACF_VARIABLE_COUNT; ++v) {
        std::map<int, bool> first;
        // A row with variable 0 ends the table. The count check in the body keeps a later row of
        // the same value from overwriting the flag of the first.
        for (const ACF_VALUE_SEMANTIC_INFO* row = acf_value_semantic_table; row->variable; ++row)
            if (row->variable == v && !first.count(row->value)) first[row->value] = row->is_debug != 0;
        for (int x = 0; x <= ACF_ENUM_VALUE_COUNT; ++x) {
            // The count must be tested before first[x] is read. operator[] inserts a missing key,
            // and the next assertion, which counts the same key, would then expect an unlisted
            // value to be listed.
            const bool want = v != 0 && x != 0 && first.count(x) && first[x];
            ASSERT_EQ(want, acf_is_value_debug(var(v), val(x))) << v << " " << x;
            ASSERT_EQ(v != 0 && first.count(x) > 0, acf_is_enum_value_listed_for_variable(var(v), val(x)));
            debug_pairs += want;
        }
    }
    // A lower bound that proves the loop really met debug pairs. If every flag were false on both
    // sides, the comparisons above would still pass.
    EXPECT_GT(debug_pairs, 90);
    // The lookup reads the first entry of a variable's list even when the
    // list is empty: every first index lies within the list, whose NONE
    // entry ends it.
    int listed = 0;
    while (acf_value_debug_values[listed] != ACF_ENUM_VALUE_NONE) ++listed;
    // The bound is "at most", not "less than". A variable with an empty list may have its first
    // index on the closing NONE entry, and a list that ends the table has first plus count equal
    // to the same position.
    for (int v = 0; v <= ACF_VARIABLE_COUNT; ++v)
        ASSERT_LE(acf_value_debug_first[v] + acf_value_debug_count[v], listed) << v;
    // The five debug rows of GLOBAL for TORNALII follow any-family rows of the same values.
    EXPECT_FALSE(acf_is_value_debug(ACF_VARIABLE_TYPE_GLOBAL, ACF_ENUM_VALUE_REGIONAL_CLOCK));
    // Value ON is a real one, so the false answer comes from the variable being NONE.
    EXPECT_FALSE(acf_is_value_debug(ACF_VARIABLE_TYPE_NONE, ACF_ENUM_VALUE_ON));
}

// The opposite of the debug rule: when a variable occurs in several pairs, the last one wins. The
// map gets this by plain assignment, where each later pair overwrites the earlier location.
TEST(AcfCatalogueIndexes, GuiLocationIsThatOfTheLastPair) {
    std::map<int, int> last;
    int pairs = 0;
    for (const ACF_GUI_LOCATION_INFO* p = acf_gui_location_table; p->variable; ++p, ++pairs) last[p->variable] = p->location;
    EXPECT_EQ(684, pairs);
    // A variable without any pair must answer 0. The map is asked with count first, so that the
    // lookup doesn't add entries.
    for (int v = 0; v <= ACF_VARIABLE_COUNT; ++v)
        ASSERT_EQ(last.count(v) ? last[v] : 0, acf_get_gui_location_for_variable(var(v))) << v;
    EXPECT_EQ(1, acf_get_gui_location_for_variable(ACF_VARIABLE_TYPE_ROOT));
    for (ACF_VARIABLE_TYPE_ENUM source : {ACF_VARIABLE_TYPE_VHDL_FILE, ACF_VARIABLE_TYPE_PERSONA_FILE, ACF_VARIABLE_TYPE_SOURCE_FILE})
        EXPECT_EQ(2, acf_get_gui_location_for_variable(source));
}

// A listed name counts as obsolete only if no current variable uses it as its keyword. The set of
// current keywords is therefore built first and serves as the exception list for the scan.
TEST(AcfCatalogueIndexes, ObsoleteNamesInAnyCaseButNeverACurrentKeyword) {
    std::set<std::string> current;
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v) current.insert(acf_variable_type_to_string(var(v)));
    int obsolete = 0;
    for (int i = 0; acf_table_string(acf_obsolete_variable_names[i]); ++i) {
        const std::string name = acf_table_string(acf_obsolete_variable_names[i]);
        const bool want = !current.count(name);
        EXPECT_EQ(want, acf_is_obsolete_assignment_name(name.c_str())) << name;
        // The lower-case form must give the same answer as the listed one, also for a name that is
        // still a keyword. So the lookup has to ignore case both when finding the name and when
        // ruling out current keywords.
        EXPECT_EQ(want, acf_is_obsolete_assignment_name(vxtest::lower(name).c_str())) << name;
        obsolete += want;
    }
    // The list has 205 names and 203 of them count as obsolete, so two entries are current
    // keywords as well.
    EXPECT_EQ(203, obsolete);
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v)
        ASSERT_FALSE(acf_is_obsolete_assignment_name(acf_variable_type_to_string(var(v))));
    // Only case is ignored. A leading or trailing blank, or a name cut short by one letter, is no
    // match, and both the empty text and null answer false.
    const struct {
        const char* name;
        bool obsolete;
    } cases[] = {{"run_tan", true}, {"RUN_TAN", true}, {"Run_Tan", true}, {"ROOT", false}, {"RUN_TAN ", false},
                 {" RUN_TAN", false}, {"RUN_TA", false}, {"", false}, {nullptr, false},
                 {"HVX_SYNTH_EXTRA_EFFORT_MODE", false}, {"kpzy_pll_multiple_clk_network_types", false},
                 {"KJ_PATH_INCLUDE", true}, {"ADV_NETLIST_OPT_FIT_LE_DUPLICATION", true}};
    for (const auto& c : cases) EXPECT_EQ(c.obsolete, acf_is_obsolete_assignment_name(c.name)) << str(c.name);
}

// ---- edge cases of the lookups -------------------------------------------------------------

TEST(AcfCatalogueLookups, NoneIsTheFreeformVariable) {
    // NONE behaves as a variable without restrictions: its texts are empty but never null, it is
    // case sensitive and freeform, and it accepts every family. Callers can thus print its texts
    // without a null check.
    const ACF_VARIABLE_TYPE_ENUM none = ACF_VARIABLE_TYPE_NONE;
    for (const char* text : {acf_variable_type_to_string(none), acf_get_variable_user_name(none),
                             acf_get_variable_ui_name_string(none), acf_get_variable_desc(none),
                             acf_get_variable_cmp_smart_action_string(none)})
        EXPECT_STREQ("", text);
    EXPECT_EQ(ACF_VALUE_TYPE_NONE, acf_get_value_type(none));
    EXPECT_EQ(0, acf_get_resolution(none));
    EXPECT_TRUE(acf_test_variable_trait_of(none, ACF_VARIABLE_TRAIT_TYPE_IS_FREEFORM));
    EXPECT_TRUE(acf_test_variable_trait_of(none, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE));
    EXPECT_FALSE(acf_test_variable_trait_of(none, ACF_VARIABLE_TRAIT_TYPE_IS_DEBUG));
    for (int f = 0; f <= 58; ++f) EXPECT_TRUE(acf_variable_includes_family(none, static_cast<DEV_FAMILY_ENUM>(f)));
    EXPECT_FALSE(acf_variable_has_ase_categories(none));
    EXPECT_FALSE(acf_variable_includes_ase_category(none, static_cast<ASE_CATEGORY_ENUM>(1)));
    EXPECT_EQ(0, acf_get_gui_location_for_variable(none));
    // Numbers past the table answer like NONE instead of reading beyond it.
    for (int v : {-1, 1604, 100000}) {
        EXPECT_STREQ("", acf_variable_type_to_string(var(v)));
        EXPECT_EQ(ACF_VALUE_TYPE_NONE, acf_get_value_type(var(v)));
        EXPECT_FALSE(acf_is_value_debug(var(v), ACF_ENUM_VALUE_ON));
    }
    // Values follow another rule than variables: NONE and numbers outside the table answer null,
    // not an empty text. Callers have to test the result before using it as a string.
    EXPECT_EQ(nullptr, acf_enum_type_to_string(ACF_ENUM_VALUE_NONE));
    EXPECT_EQ(nullptr, acf_enum_type_to_string(val(-3)));
    EXPECT_EQ(nullptr, acf_enum_type_to_user_string(val(465)));
}

TEST(AcfCatalogueLookups, NameFallBacks) {
    EXPECT_STREQ("LOGIC_ANALYZER_INTERFACE_FILE", acf_get_variable_user_name(ACF_VARIABLE_TYPE_RELVAT_FILE));
    EXPECT_STREQ("LOGIC_ANALYZER_INTERFACE_FILE", acf_get_variable_ui_name_string(ACF_VARIABLE_TYPE_RELVAT_FILE));
    // No UI name and no user name: the keyword.
    EXPECT_STREQ("PERSONA_FILE", acf_get_variable_ui_name_string(ACF_VARIABLE_TYPE_PERSONA_FILE));
    EXPECT_STREQ("PERSONA_FILE", acf_get_variable_user_name(ACF_VARIABLE_TYPE_PERSONA_FILE));
    // A caption wins over the user name.
    const char* ui = acf_get_variable_ui_name_string(ACF_VARIABLE_TYPE_GLOBAL);
    // The caption itself isn't fixed here, only that it differs from the keyword and from the user
    // name, so rewording it doesn't break the test.
    EXPECT_STRNE("GLOBAL", ui);
    EXPECT_STRNE(acf_get_variable_user_name(ACF_VARIABLE_TYPE_GLOBAL), ui);
}

// A variable with its own command keeps it whatever the flags say: LOCATION gives
// set_location_assignment even with both true. For ROOT the last flag outranks the one before it,
// so true, true gives set_parameter and true, false gives set_global_assignment. With both false,
// NONE gives set_instance_assignment.
TEST(AcfCatalogueLookups, SetCommands) {
    EXPECT_STREQ("set_location_assignment", acf_get_variable_tcl_set_function(ACF_VARIABLE_TYPE_LOCATION, true, true));
    EXPECT_STREQ("set_hps_location_assignment", acf_get_variable_tcl_set_function(ACF_VARIABLE_TYPE_HPS_LOCATION, false, false));
    EXPECT_STREQ("set_parameter", acf_get_variable_tcl_set_function(ACF_VARIABLE_TYPE_PARAMETER, false, false));
    EXPECT_STREQ("set_parameter", acf_get_variable_tcl_set_function(ACF_VARIABLE_TYPE_ROOT, true, true));
    EXPECT_STREQ("set_global_assignment", acf_get_variable_tcl_set_function(ACF_VARIABLE_TYPE_ROOT, true, false));
    EXPECT_STREQ("set_instance_assignment", acf_get_variable_tcl_set_function(ACF_VARIABLE_TYPE_NONE, false, false));
}

// For a variable limited to certain families, GENERIC is not a wildcard but a family like the
// others, and is refused when not listed. Numbers on either side of the range 0 to 58 answer
// false.
TEST(AcfCatalogueLookups, FamiliesOfVariables) {
    const ACF_VARIABLE_TYPE_ENUM mirl = ACF_VARIABLE_TYPE_PROGRAMMING_MODE_MIRL;
    EXPECT_TRUE(acf_variable_includes_family(mirl, DEV_FAMILY_MIRL));
    EXPECT_TRUE(acf_variable_includes_family(mirl, DEV_FAMILY_HARPEX));
    EXPECT_FALSE(acf_variable_includes_family(mirl, DEV_FAMILY_BELVOR));
    EXPECT_FALSE(acf_variable_includes_family(mirl, DEV_FAMILY_GENERIC));
    EXPECT_FALSE(acf_variable_includes_family(mirl, static_cast<DEV_FAMILY_ENUM>(59)));
    EXPECT_FALSE(acf_variable_includes_family(mirl, static_cast<DEV_FAMILY_ENUM>(-1)));
    EXPECT_TRUE(acf_variable_includes_family(ACF_VARIABLE_TYPE_ROOT, DEV_FAMILY_GENERIC));
}

// Names match in any case. Unknown, empty and null texts all answer 0, which is also the number of
// GENERIC_TRAIT, so the result alone can't tell a miss from that trait. The spellings
// "FITTER_WILDCARDS" and "fitter_wildards" are two separate traits, 23 and 60, and both must stay
// as they are.
TEST(AcfCatalogueLookups, TraitsByNameAndNumber) {
    const struct {
        const char* text;
        int trait;
    } cases[] = {{"GENERIC_TRAIT", 0}, {"generic_trait", 0}, {"no such trait", 0}, {"", 0}, {nullptr, 0},
                 {"case_sensitive", 1}, {"FITTER_WILDCARDS", 23}, {"fitter_wildards", 60},
                 {"DISALLOW_GLOBAL_ASSIGNMENT_IN_VNP", 62}, {"ACF_VARIABLE_TRAIT_TYPE_MAX_TRAIT_TYPE", 63}};
    for (const auto& c : cases) EXPECT_EQ(c.trait, acf_string_to_variable_trait(c.text)) << str(c.text);
    EXPECT_STREQ("GENERIC_TRAIT", acf_variable_trait_to_string(ACF_VARIABLE_TRAIT_TYPE_GENERIC_TRAIT));
    EXPECT_STREQ("ACF_VARIABLE_TRAIT_TYPE_MAX_TRAIT_TYPE", acf_variable_trait_to_string(ACF_VARIABLE_TRAIT_TYPE_MAX_TRAIT_TYPE));
    // The end marker 63 still has a text, but the first number after it answers null.
    EXPECT_EQ(nullptr, acf_variable_trait_to_string(static_cast<ACF_VARIABLE_TRAIT_TYPE_ENUM>(64)));
    // Trait 63 is past the end of every trait string.
    for (int v = 1; v <= ACF_VARIABLE_COUNT; ++v)
        ASSERT_FALSE(acf_test_variable_trait_of(var(v), ACF_VARIABLE_TRAIT_TYPE_MAX_TRAIT_TYPE));
}

// A section without a user name answers an empty text, while a number outside the sections answers
// null. The last valid numbers are 46 for sections and 15 for category sections, so 47 and 16 test
// the first step past each table.
TEST(AcfCatalogueLookups, SectionsAndCategorySections) {
    EXPECT_STREQ("FILES", acf_get_section_name(ACF_SECTION_TYPE_FILES));
    EXPECT_STREQ("HPS", acf_get_section_name(ACF_SECTION_TYPE_HPS));
    EXPECT_STREQ("", acf_get_section_user_name(ACF_SECTION_TYPE_FILES));
    EXPECT_STREQ("FENWOLD_REGION", acf_get_section_user_name(ACF_SECTION_TYPE_BLENK_REGION));
    EXPECT_STREQ("Clique", acf_table_string(acf_section_alternate_names[ACF_SECTION_TYPE_CLIQUE]));
    EXPECT_EQ(nullptr, acf_get_section_name(ACF_SECTION_TYPE_NONE));
    EXPECT_EQ(nullptr, acf_get_section_name(static_cast<ACF_SECTION_TYPE_ENUM>(47)));
    EXPECT_STREQ("FENWOLD_REGION", acf_get_category_section_name(ACF_CATEGORY_SECTION_TYPE_FENWOLD_REGION));
    EXPECT_STREQ("PCB_LAYERS", acf_get_category_section_name(static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(15)));
    EXPECT_EQ(nullptr, acf_get_category_section_name(static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(16)));
    EXPECT_EQ(nullptr, acf_get_category_section_name(static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(-1)));
}

// One argument can be found under two names: "TAG" and "CREATED_BY" both give 8, in any case. The
// text must be the bare name, because neither a leading dash nor a trailing blank is stripped. A
// miss gives 0, the same as an empty or null text.
TEST(AcfCatalogueLookups, ArgumentsByNameOptionAndCase) {
    const struct {
        const char* text;
        int argument;
    } cases[] = {{"TAG", 8}, {"tag", 8}, {"CREATED_BY", 8}, {"HDL_VERSION", 1}, {"hDl_VeRsIoN", 1}, {"FAMILY", 10},
                 {"family", 10}, {"Family", 10}, {"", 0}, {nullptr, 0}, {"-family", 0}, {"width ", 0}};
    for (const auto& c : cases) EXPECT_EQ(c.argument, acf_convert_argument_string_to_enum(c.text)) << str(c.text);
    EXPECT_STREQ("CREATED_BY", acf_convert_argument_to_string(ACF_ARGUMENT_TYPE_CREATED_BY));
    EXPECT_STREQ("tag", acf_get_argument_vsf_name(ACF_ARGUMENT_TYPE_CREATED_BY));
    EXPECT_STREQ("CREATED_BY", acf_get_argument_ui_name(ACF_ARGUMENT_TYPE_CREATED_BY));
    EXPECT_STREQ("Device family", acf_get_argument_description(ACF_ARGUMENT_TYPE_FAMILY));
    EXPECT_EQ(ACF_VALUE_TYPE_FILE, acf_get_argument_type(ACF_ARGUMENT_TYPE_VNP));
    // 11 is one past FAMILY, the highest argument used here. Its texts must be empty and its type
    // NONE.
    const auto unknown = static_cast<ACF_ARGUMENT_TYPE_ENUM>(11);
    EXPECT_STREQ("", acf_convert_argument_to_string(unknown));
    EXPECT_STREQ("", acf_get_argument_vsf_name(unknown));
    EXPECT_STREQ("", acf_get_argument_description(unknown));
    EXPECT_EQ(ACF_VALUE_TYPE_NONE, acf_get_argument_type(unknown));
    // RISE and FALL stand alone without a value. NONE and an unknown number also answer false, so
    // a caller doesn't wait for a value that belongs to no argument.
    for (auto a : {ACF_ARGUMENT_TYPE_RISE, ACF_ARGUMENT_TYPE_FALL, ACF_ARGUMENT_TYPE_NONE, unknown})
        EXPECT_FALSE(acf_does_argument_require_value(a)) << a;
    for (auto a : {ACF_ARGUMENT_TYPE_WIDTH, ACF_ARGUMENT_TYPE_FAMILY, ACF_ARGUMENT_TYPE_HDL_VERSION})
        EXPECT_TRUE(acf_does_argument_require_value(a)) << a;
    // NONE is case sensitive, as it is among the variables, but an unknown argument number has no
    // such default and answers false.
    EXPECT_TRUE(acf_test_argument_trait_of(ACF_ARGUMENT_TYPE_NONE, ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE));
    EXPECT_FALSE(acf_test_argument_trait_of(ACF_ARGUMENT_TYPE_NONE, ACF_ARGUMENT_TRAIT_TYPE_GENERIC_TRAIT));
    EXPECT_TRUE(acf_test_argument_trait_of(ACF_ARGUMENT_TYPE_HDL_VERSION, ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE));
    EXPECT_FALSE(acf_test_argument_trait_of(unknown, ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE));
    EXPECT_FALSE(acf_test_argument_trait_of(ACF_ARGUMENT_TYPE_RISE, static_cast<ACF_ARGUMENT_TRAIT_TYPE_ENUM>(7)));
}

TEST(AcfCatalogueLookups, EmptyArgumentTables) {
    for (auto a : {ACF_ARGUMENT_TYPE_WIDTH, ACF_ARGUMENT_TYPE_HEIGHT, ACF_ARGUMENT_TYPE_NONE, ACF_ARGUMENT_TYPE_FAMILY}) {
        // The odd starting numbers show whether the lookup writes to its output parameters. When
        // it returns false, both must be left as the caller set them.
        int lo = -7, hi = 99;
        EXPECT_FALSE(acf_get_argument_integer_range(a, lo, hi));
        EXPECT_EQ(-7, lo);
        EXPECT_EQ(99, hi);
    }
    EXPECT_EQ(ACF_ARGUMENT_ENUM_VALUE_NONE, acf_get_argument_value_enum_from_string(""));
    EXPECT_EQ(ACF_ARGUMENT_ENUM_VALUE_NONE, acf_get_argument_value_enum_from_string("anything"));
    EXPECT_STREQ("", acf_get_argument_value_string_from_enum(ACF_ARGUMENT_ENUM_VALUE_NONE));
    EXPECT_STREQ("", acf_get_argument_value_string_from_enum(static_cast<ACF_ARGUMENT_ENUM_VALUE_ENUM>(5)));
    const char* text = "Old";
    // This compares addresses, not texts: with nothing to convert, the very pointer passed in
    // comes back. The result therefore lives only as long as the caller's text, and null comes
    // back as null.
    EXPECT_EQ(text, acf_convert_old_argument_value(ACF_ARGUMENT_TYPE_FAMILY, text));
    EXPECT_EQ(nullptr, acf_convert_old_argument_value(ACF_ARGUMENT_TYPE_FAMILY, nullptr));
    ACF_ARGUMENT_ENUM_VALUE_LIST coll;
    acf_get_argument_value_types(ACF_ARGUMENT_TYPE_FAMILY, &coll);
    EXPECT_TRUE(coll.empty());
}

TEST(AcfCatalogueLookups, ValueCaptions) {
    // A caption belongs to a pair of variable and value. FREQ_100MHZ reads "100 MHz Internal
    // Oscillator" under this variable, while the value alone has the user string "FREQ_100MHz".
    const auto asc = ACF_VARIABLE_TYPE_ACTIVE_SERIAL_CLOCK;
    EXPECT_STREQ("20 MHz Internal Oscillator", acf_variable_enum_to_ui_string(asc, ACF_ENUM_VALUE_FREQ_20MHZ));
    EXPECT_STREQ("100 MHz Internal Oscillator", acf_variable_enum_to_ui_string(asc, ACF_ENUM_VALUE_FREQ_100MHZ));
    EXPECT_STREQ("FREQ_100MHz", acf_enum_type_to_user_string(ACF_ENUM_VALUE_FREQ_100MHZ));
    EXPECT_STREQ("CLKUSR pin",
                 acf_variable_enum_to_ui_string(ACF_VARIABLE_TYPE_INITIALIZATION_CLOCK, ACF_ENUM_VALUE_INIT_CLKUSR));
    EXPECT_STREQ("0.85V", acf_variable_enum_to_ui_string(ACF_VARIABLE_TYPE_HSSI_VCCER_VCCET_VOLTAGE, ACF_ENUM_VALUE_0_85V));
    EXPECT_STREQ("Use as regular I/O",
                 acf_variable_enum_to_ui_string(ACF_VARIABLE_TYPE_DATA0_RESERVED, ACF_ENUM_VALUE_USE_AS_REGULAR_IO));
    // No caption row: the value's user string; value 0: null.
    EXPECT_STREQ("On", acf_variable_enum_to_ui_string(ACF_VARIABLE_TYPE_ROOT, ACF_ENUM_VALUE_ON));
    EXPECT_STREQ("Use as regular IO", acf_variable_enum_to_ui_string(ACF_VARIABLE_TYPE_ROOT, ACF_ENUM_VALUE_USE_AS_REGULAR_IO));
    EXPECT_EQ(nullptr, acf_variable_enum_to_ui_string(asc, ACF_ENUM_VALUE_NONE));
    // Counts rows and distinct variables separately, so a row that was moved to another variable
    // can be noticed even if the number of rows stays the same.
    int rows = 0;
    std::set<int> variables;
    for (const ACF_VALUE_UI_STRING_INFO* r = acf_value_ui_string_table; r->variable; ++r, ++rows) variables.insert(r->variable);
    EXPECT_EQ(251, rows);
    EXPECT_EQ(68u, variables.size());
}

// Groups the rows of one variable by family. The vectors keep table order, so the comparisons
// below fix the order of the legal values and not just which ones exist.
TEST(AcfCatalogueLookups, LegalValuesByFamilyRows) {
    std::map<int, std::vector<int>> hssi;
    int rows = 0, debug = 0;
    for (const ACF_VALUE_SEMANTIC_INFO* r = acf_value_semantic_table; r->variable; ++r, ++rows) {
        debug += r->is_debug;
        if (r->variable == ACF_VARIABLE_TYPE_HSSI_VCCER_VCCET_VOLTAGE) hssi[r->family].push_back(r->value);
    }
    EXPECT_EQ(1205, rows);
    EXPECT_EQ(108, debug);
    EXPECT_EQ((std::vector<int>{ACF_ENUM_VALUE_0_85V, ACF_ENUM_VALUE_1_0V, ACF_ENUM_VALUE_1_1V}), hssi[DEV_FAMILY_CALDRIX]);
    EXPECT_EQ((std::vector<int>{ACF_ENUM_VALUE_0_85V, ACF_ENUM_VALUE_0_9V, ACF_ENUM_VALUE_1_0V}), hssi[DEV_FAMILY_VELTORV]);
    EXPECT_EQ(6u, hssi[DEV_FAMILY_GENERIC].size());
    // 1_2V is in neither of the two family lists above, yet it counts as listed: this lookup asks
    // whether any row of the variable has the value, whatever its family.
    EXPECT_TRUE(acf_is_enum_value_listed_for_variable(ACF_VARIABLE_TYPE_HSSI_VCCER_VCCET_VOLTAGE, ACF_ENUM_VALUE_1_2V));
    EXPECT_FALSE(acf_is_enum_value_listed_for_variable(ACF_VARIABLE_TYPE_HSSI_VCCER_VCCET_VOLTAGE, ACF_ENUM_VALUE_2_5V));
}

// The two directions aren't exact inverses. BDF_FILE gives 18, but both 18 and 19 lead back to
// BDF_FILE. SOURCE_FILE has no file type of its own and gives 0, and it is also the answer for
// file types without a match, such as 999 or -1.
TEST(AcfCatalogueLookups, FileKinds) {
    EXPECT_EQ(18, acf_var_type_to_fio_file_type(ACF_VARIABLE_TYPE_BDF_FILE));
    EXPECT_EQ(0, acf_var_type_to_fio_file_type(ACF_VARIABLE_TYPE_SOURCE_FILE));
    EXPECT_EQ(0, acf_var_type_to_fio_file_type(ACF_VARIABLE_TYPE_ROOT));
    EXPECT_EQ(35, acf_var_type_to_fio_file_type(ACF_VARIABLE_TYPE_VNP_FILE));
    const struct {
        int file_type;
        bool any;
        ACF_VARIABLE_TYPE_ENUM variable;
    } cases[] = {{18, false, ACF_VARIABLE_TYPE_BDF_FILE}, {19, true, ACF_VARIABLE_TYPE_BDF_FILE},
                 {178, false, ACF_VARIABLE_TYPE_PERSONA_FILE}, {999, false, ACF_VARIABLE_TYPE_SOURCE_FILE},
                 {999, true, ACF_VARIABLE_TYPE_SOURCE_FILE}, {-1, true, ACF_VARIABLE_TYPE_SOURCE_FILE},
                 // VVAR_FILE is not a project source file: passed over without any_variable.
                 {36, true, ACF_VARIABLE_TYPE_VVAR_FILE}, {36, false, ACF_VARIABLE_TYPE_SOURCE_FILE},
                 {100, true, ACF_VARIABLE_TYPE_ASCII_REPORT_FILE}, {100, false, ACF_VARIABLE_TYPE_SOURCE_FILE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.variable, acf_fio_file_type_to_var_type(static_cast<FIO_FILE_TYPE>(c.file_type), c.any))
            << c.file_type << " " << c.any;
    // Entry 0 only fills the place of NONE, which raises an internal error instead of giving an
    // extension, so that t can index directly. The step from 60 to 62 shows that the result isn't
    // a fixed offset from the file type.
    const int extensions[] = {0, 60, 62, 63, 64, 65};
    for (int t = 1; t <= 5; ++t)
        EXPECT_EQ(extensions[t], acf_file_type_to_fio_extension_type(static_cast<ACF_FILE_TYPE_ENUM>(t)));
}

TEST(AcfCatalogueLookups, ListsAndSets) {
    // The end iterator is one past the last element, as in the standard containers. The range
    // leaves out NONE, so element i is variable i + 1.
    std::vector<int> all(acf_begin_const_iter_for_acf_variable_type_enum(), acf_end_const_iter_for_acf_variable_type_enum());
    ASSERT_EQ(1603u, all.size());
    for (int i = 0; i < 1603; ++i) ASSERT_EQ(i + 1, all[i]);
    ACF_VARIABLE_TYPE_LIST list;
    acf_get_list_of_variables_for_trait(ACF_VARIABLE_TRAIT_TYPE_GENERIC_TRAIT, &list);
    EXPECT_EQ(1603u, list.size());
    // The second call on the same list shows that the function appends and doesn't clear. The list
    // doubles to 3206, with 1603 ending the first run at index 1602 and 1 starting the next at
    // 1603. Callers who want only the new result must pass an empty list.
    acf_get_list_of_variables_for_trait(ACF_VARIABLE_TRAIT_TYPE_GENERIC_TRAIT, &list);
    ASSERT_EQ(3206u, list.size());
    EXPECT_EQ(1603, list[1602]);
    EXPECT_EQ(1, list[1603]);
    ACF_VARIABLE_TYPE_LIST sources;
    acf_get_list_of_variables_for_trait(ACF_VARIABLE_TRAIT_TYPE_PROJECT_SOURCE_FILE, &sources);
    ASSERT_FALSE(sources.empty());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        EXPECT_TRUE(acf_test_variable_trait_of(sources[i], ACF_VARIABLE_TRAIT_TYPE_PROJECT_SOURCE_FILE));
        // Strictly ascending order also rules out duplicates. The first element has no predecessor
        // to compare with.
        if (i) {
            EXPECT_LT(sources[i - 1], sources[i]);
        }
    }
    // The list starts with ROOT to show that this function appends too: 25 variables are added,
    // from index 1 to 25.
    ACF_VARIABLE_TYPE_LIST defaults{ACF_VARIABLE_TYPE_ROOT};
    acf_get_variables_with_family_dependent_defaults(&defaults);
    ASSERT_EQ(26u, defaults.size());
    EXPECT_EQ(ACF_VARIABLE_TYPE_KELVARO_MULTICORNER_ANALYSIS, defaults[1]);
    EXPECT_EQ(ACF_VARIABLE_TYPE_HSSI_RX_RX_DC_GAIN, defaults[25]);
    ACF_MIGRATE_VALUE_FROM_LIST migrate;
    acf_get_migrate_value_from_list(&migrate);
    ASSERT_EQ(1u, migrate.size());
    EXPECT_EQ(ACF_VARIABLE_TYPE_RESERVE_ALL_UNUSED_PINS_NO_OUTPUT_GND, migrate[0]->variable);
    EXPECT_EQ(ACF_VARIABLE_TYPE_RESERVE_ALL_UNUSED_PINS, migrate[0]->from_variable);
}

TEST(AcfCatalogueLookups, SkippedFamiliesAreBuiltOnceUnderTheirMutex) {
    // The count is taken before the first query, since building the set is expected to lock
    // exactly once. This needs the query below to be the first one in the process; an earlier one
    // would already have built the set and the count would not rise.
    const long locks = thr_mutex_lock_count();
    EXPECT_TRUE(acf_is_family_skipped_in_defaults_file(DEV_FAMILY_ASC));
    EXPECT_EQ(locks + 1, thr_mutex_lock_count());
    const struct {
        int family;
        bool skipped;
    } cases[] = {{DEV_FAMILY_ULVET1K, true}, {DEV_FAMILY_SERIAL_CONFIG_DEVICE, true},
                 {DEV_FAMILY_ENHANCED_CONFIG_DEVICE, true}, {DEV_FAMILY_MURVANE, true}, {DEV_FAMILY_VELTORV, false},
                 {DEV_FAMILY_CALDRIX, false}, {DEV_FAMILY_INVALID, false}, {DEV_FAMILY_GENERIC, false},
                 {59, false}, {-1, false}};
    int skipped = 0;
    for (const auto& c : cases)
        EXPECT_EQ(c.skipped, acf_is_family_skipped_in_defaults_file(static_cast<DEV_FAMILY_ENUM>(c.family))) << c.family;
    for (int f = 0; f < 58; ++f) skipped += acf_is_family_skipped_in_defaults_file(static_cast<DEV_FAMILY_ENUM>(f));
    EXPECT_EQ(26, skipped);
    // After all the queries above the count is still only one higher, so reading the finished set
    // takes no lock.
    EXPECT_EQ(locks + 1, thr_mutex_lock_count());
}

// ---- text helpers ------------------------------------------------------------------------------

struct QUOTE_CASE {
    const char* value;
    bool escape_quotes;
    const char* quoted;
};

// GoogleTest finds this overload through the type of its argument and uses it to show the
// parameter in messages. Without it the struct would be printed as raw bytes.
void PrintTo(const QUOTE_CASE& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class AcfQuoteValue : public ::testing::TestWithParam<QUOTE_CASE> {};

TEST_P(AcfQuoteValue, QuotesOnlyWhatSettingsFilesSplitOn) {
    EXPECT_EQ(GetParam().quoted, acf_quote_value_if_needed(GetParam().value, GetParam().escape_quotes));
}

// A blank, a tab, a double quote or one of the signs # ( ) , - : ; < = > { } leads to quotes.
// Square brackets, a dollar sign, a backslash and a newline don't, and an empty value stays empty.
// The flag affects only quotes inside the value: with it a"b becomes "a\"b", without it "a"b".
const QUOTE_CASE k_quote_cases[] = {
    {"abc", false, "abc"},           {"abc", true, "abc"},         {"", true, ""},
    {"a b", false, "\"a b\""},       {"a\tb", false, "\"a\tb\""},  {"a\"b", true, "\"a\\\"b\""},
    {"a\"b", false, "\"a\"b\""},     {"\"\"", true, "\"\\\"\\\"\""}, {"[x]", true, "[x]"},
    {"$v\\n", true, "$v\\n"},        {"a\nb", false, "a\nb"},      {"x#", false, "\"x#\""},
    {"f(1)", false, "\"f(1)\""},     {"a,b", false, "\"a,b\""},    {"-1", false, "\"-1\""},
    {"a:b", false, "\"a:b\""},       {"a;b", false, "\"a;b\""},    {"a<b", false, "\"a<b\""},
    {"a=b", false, "\"a=b\""},       {"a>b", false, "\"a>b\""},    {"{a}", false, "\"{a}\""},
};
INSTANTIATE_TEST_SUITE_P(Cases, AcfQuoteValue, ::testing::ValuesIn(k_quote_cases), vxtest::CASE_INDEX_NAME());

// Each backslash is dropped and the character after it is kept as it is, so an escaped backslash
// leaves one. A backslash at the very end has nothing to escape and stays: of three in a row, the
// first two become one and the third remains, which gives two.
TEST(AcfTextHelpers, RemoveEscapeBackslashes) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {{"a\\\\b", "a\\b"}, {"a\\xb", "axb"}, {"ab\\", "ab\\"}, {"\\", "\\"}, {"\\\\\\\\", "\\\\"},
                 {"\\\\\\", "\\\\"}, {"\\\"q\\\"", "\"q\""}, {"", ""}, {"plain", "plain"}};
    for (const auto& c : cases) {
        std::string buffer(c.text);
        // The text is rewritten in place, so the literal is first copied to a writable buffer. The
        // std::string keeps its old length even when the text gets shorter, which is why the
        // result is read through c_str() up to the new terminator.
        acf_remove_escape_backslashes(&buffer[0]);
        EXPECT_STREQ(c.result, buffer.c_str()) << c.text;
    }
}

// ---- internal errors ------------------------------------------------------------------------------

TEST(AcfCatalogueErrors, BrokenPreconditionsByText) {
    // Each call breaks one precondition, and the message must match exactly. The case "acf_mgr !=
    // NULL" needs no manager to be installed when it runs, so a test that installs one has to
    // remove it again.
    const struct {
        const char* text;
        std::function<void()> call;
    } cases[] = {
        {"Function does not expect parameter ACF_FILE_TYPE_NONE.",
         [] { acf_file_type_to_fio_extension_type(ACF_FILE_TYPE_NONE); }},
        {"Not a recognized ACF_FILE_TYPE_ENUM.",
         [] { acf_file_type_to_fio_extension_type(static_cast<ACF_FILE_TYPE_ENUM>(6)); }},
        {"Not a recognized ACF_FILE_TYPE_ENUM.",
         [] { acf_file_type_to_fio_extension_type(static_cast<ACF_FILE_TYPE_ENUM>(-1)); }},
        {"acf_mgr != NULL", [] { acf_get_variable_default_value(ACF_VARIABLE_TYPE_ROOT, "", false, DEV_FAMILY_GENERIC); }},
        {"coll != NULL", [] { acf_get_argument_value_types(ACF_ARGUMENT_TYPE_FAMILY, nullptr); }},
        {"variable_list != NULL",
         [] { acf_get_list_of_variables_for_trait(ACF_VARIABLE_TRAIT_TYPE_GENERIC_TRAIT, nullptr); }},
        {"migrate_value_from_list != NULL", [] { acf_get_migrate_value_from_list(nullptr); }},
        {"list != NULL", [] { acf_get_variables_with_family_dependent_defaults(nullptr); }},
        {"temp != NULL", [] { acf_remove_escape_backslashes(nullptr); }},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a tag from the previous case can't satisfy the check of
        // this one.
        std::string tag;
        EXPECT_EQ(c.text, internal_error(c.call, &tag));
        EXPECT_EQ("ACF", tag) << c.text;
    }
}

// ---- the manager seam and start-up ------------------------------------------------------------------

class RECORDING_MANAGER : public ACF_CATALOGUE_MANAGER {
public:
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                             bool flag, DEV_FAMILY_ENUM family) override {
        // Joins all four arguments into one text, so a single comparison shows that none was
        // changed, swapped or dropped. The enumerations are written as their numbers and the bool
        // as 0 or 1.
        std::ostringstream out;
        out << variable << "|" << section_identifier << "|" << flag << "|" << family;
        m_seen = out.str();
        // A string literal outlives the manager, so the returned pointer stays valid after the
        // call.
        return "Off";
    }
    std::string m_seen;
};

TEST(AcfCatalogueManager, DefaultValueIsForwardedUnchanged) {
    RECORDING_MANAGER manager;
    // Installing a manager returns the one it replaces. Null here shows that none was installed
    // before this test.
    EXPECT_EQ(nullptr, acf_catalogue_set_manager(&manager));
    EXPECT_STREQ("Off", acf_get_variable_default_value(ACF_VARIABLE_TYPE_FAMILY, "eda", true, DEV_FAMILY_CALDRIX));
    // FAMILY is variable 303, the flag true is written as 1, and 41 is the number of the CALDRIX
    // family.
    EXPECT_EQ("303|eda|1|41", manager.m_seen);
    // The manager is a local object, so it has to be taken out before the test ends; otherwise the
    // catalogue would keep a pointer to a destroyed object. The call hands back the manager that
    // was installed.
    EXPECT_EQ(&manager, acf_catalogue_set_manager(nullptr));
    EXPECT_EQ("acf_mgr != NULL",
              internal_error([] { acf_get_variable_default_value(ACF_VARIABLE_TYPE_FAMILY, "", false, DEV_FAMILY_GENERIC); }));
}

TEST(AcfStartUp, MemoryInitialiserRegistersTheModuleTag) {
    const std::vector<std::string> tags = mem_registered_module_tags();
    // The tag must be the one that the internal errors of this module carry. A result equal to
    // end() would mean that it was never registered.
    EXPECT_NE(tags.end(), std::find(tags.begin(), tags.end(), "ACF"));
}

}  // namespace
