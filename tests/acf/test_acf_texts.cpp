// Tests of the string pool and of the value texts: pooled copies and their
// counters, the statistics dump, the user-friendly form, the canonical form
// of times, the escaping of Tcl words and node names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acf_family_selection.h"
#include "acf_manager_seam.h"
#include "acf_maps.h"
#include "acf_string_helpers.h"
#include "acf_string_pool.h"
#include "acf_test_support.h"
#include "diagpost.h"
#include "startupopts.h"

namespace {

using acftest::internal_error;

// ---- string pool -----------------------------------------------------------------------

TEST(AcfStringPool, OneCopyPerTextWithCounters) {
    // A null name gives the pool the name UNNAMED_POOL. Null and empty requests both answer a null
    // pointer and move no counter: the first "abc" below is still miss number 1.
    ACF_STRING_POOL pool(nullptr);
    EXPECT_EQ("UNNAMED_POOL", pool.get_name());
    EXPECT_EQ(nullptr, pool.get_pooled_string(nullptr));
    EXPECT_EQ(nullptr, pool.get_pooled_string(""));
    const std::string* a = pool.get_pooled_string("abc");
    // The temporary string has its own buffer, so getting the same pointer back proves that the
    // pool compares characters and not addresses. The temporary is gone after this statement,
    // while b stays usable because it points at the pooled copy.
    const std::string* b = pool.get_pooled_string(std::string("abc").c_str());
    EXPECT_EQ(a, b);
    EXPECT_EQ(1u, pool.get_misses());
    EXPECT_EQ(1u, pool.get_hits());
    EXPECT_EQ(0u, pool.get_same());
    // Asking with the pooled copy's own buffer is what raises the "same" counter. The repeat from
    // a foreign buffer above counted as a hit and left "same" at 0.
    EXPECT_EQ(a, pool.get_pooled_string(a->c_str()));
    EXPECT_EQ(1u, pool.get_same());
    EXPECT_NE(a, pool.get_pooled_string("abd"));
    EXPECT_EQ(2u, pool.size());
    pool.clear();
    EXPECT_EQ(0u, pool.size());
    EXPECT_EQ(0u, pool.get_hits());
    EXPECT_NE(nullptr, pool.get_pooled_string("abc"));
    // clear() resets the counters along with the strings. Two misses, "abc" and "abd", came before
    // it, so a counter that survived would show 3 here instead of 1.
    EXPECT_EQ(1u, pool.get_misses());
}

TEST(AcfStringPool, HashIsTimesSeventeenOverSignedBytes) {
    EXPECT_EQ(0u, ACF_STRING_POOL::hash(""));
    // The hash starts at 0 and computes h * 17 + byte for each character: "a" gives 97, then "ab"
    // gives 97 * 17 + 98 = 1747.
    EXPECT_EQ(static_cast<uint32_t>('a' * 17 + 'b'), ACF_STRING_POOL::hash("ab"));
    // The byte 0xff enters as -1 and wraps to 4294967295. Reading it as unsigned would give 255
    // and so another hash for texts with bytes above 0x7f.
    EXPECT_EQ(static_cast<uint32_t>(-1), ACF_STRING_POOL::hash("\xff"));
}

TEST(AcfStringPool, StatisticsAndDestructionLines) {
    // The capture is declared outside the inner block so that it outlives the pool and still
    // receives the lines that the pool's destructor prints.
    MSG_CAPTURE capture;
    cfg_test_set_value("acf_debug_string_pool", "on");
    cfg_test_set_value("ACF_STRING_POOL_MASSIVE_DUMP", "on");
    {
        // The block ends the pool's life before the lines are examined. The output comes from
        // three places in this order: the explicit print, the clear and the destruction.
        ACF_STRING_POOL pool("P");
        pool.get_pooled_string("one");
        pool.print_statistics();
        cfg_test_clear_value("ACF_STRING_POOL_MASSIVE_DUMP");  // read once: still dumping
        pool.clear();
    }
    const auto& lines = capture.debug_lines();
    ASSERT_GE(lines.size(), 8u);
    // Only the start of the heading is compared, since find() must return 0; what follows the
    // bracket is left open.
    EXPECT_EQ(0u, lines[0].find("STATS FOR ACF_STRING_POOL 'P' ("));
    EXPECT_EQ("  Misses: 1", lines[1]);
    EXPECT_EQ("  Hits  : 0", lines[2]);
    EXPECT_EQ("  Same  : 0", lines[3]);
    EXPECT_EQ("  Curr Size: 1", lines[4]);
    EXPECT_EQ("  Get ready for it, here are your strings!", lines[5]);
    EXPECT_EQ("one", lines[6]);
    EXPECT_TRUE(capture.has_debug("IS BEING DESTROYED!!!"));
    // The clear after print dumped the one string again; the destruction's
    // clear dumps an empty pool.
    EXPECT_EQ("  Curr Size: 0", lines[lines.size() - 2]);
    EXPECT_EQ("  Get ready for it, here are your strings!", lines.back());
}

TEST(AcfStringPool, TheGeneralPoolLivesUntilTheMapsAreDeleted) {
    // Peek reports the pool without making one, whereas the getter makes it on demand. Peeking has
    // to come first, or the getter would hide a pool that was not made at load.
    ACF_STRING_POOL* pool = acf_peek_general_string_pool();
    ASSERT_NE(nullptr, pool);  // made at load
    EXPECT_EQ("GENERAL_POOL", pool->get_name());
    EXPECT_EQ(pool, acf_get_general_string_pool());
    pool->get_pooled_string("x");
    acf_clear_general_string_pool();
    EXPECT_EQ(0u, pool->size());
    // Deleting the lookup maps takes the general pool with them, so the local pointer must not be
    // used after this call. That is why the size is checked before it.
    acf_delete_lookup_maps();
    EXPECT_EQ(nullptr, acf_peek_general_string_pool());
    EXPECT_NE(nullptr, acf_get_general_string_pool());  // made again on use
}

// ---- value texts -------------------------------------------------------------------------

ACF_VARIABLE_TYPE_ENUM find_variable(bool (*fits)(ACF_VARIABLE_TYPE_ENUM)) {
    // Returns the first variable in iteration order that satisfies the predicate, so the cases
    // need no fixed variable names. ACF_VARIABLE_TYPE_NONE means that nothing fits, and the caller
    // has to check for it before using the result.
    for (auto it = acf_begin_const_iter_for_acf_variable_type_enum(); it != acf_end_const_iter_for_acf_variable_type_enum();
         ++it)
        if (fits(*it)) return *it;
    return ACF_VARIABLE_TYPE_NONE;
}

// Accepts a variable whose text goes through the ordinary letter-case conversion. Enumerations,
// times and frequencies are left out because they have rows of their own, and the two traits
// because they change or switch off the conversion.
bool plain(ACF_VARIABLE_TYPE_ENUM v) {
    const ACF_VALUE_TYPE_ENUM type = acf_get_value_type(v);
    return type != ACF_VALUE_TYPE_NONE && type != ACF_VALUE_TYPE_ENUMERATION && type != ACF_VALUE_TYPE_TIME &&
           type != ACF_VALUE_TYPE_FREQUENCY &&
           !acf_test_variable_trait_of(v, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE) &&
           !acf_test_variable_trait_of(v, ACF_VARIABLE_TRAIT_TYPE_DONT_CONVERT_TO_USER_FRIENDLY_STRING);
}

// Requires ON among the enumeration's values, so that the "ON" row uses a value the variable
// really has. The "AS_INPUT_TRI_STATED" row gets the same variable, since the search is repeated
// from the start.
bool enum_with_on(ACF_VARIABLE_TYPE_ENUM v) {
    if (acf_get_value_type(v) != ACF_VALUE_TYPE_ENUMERATION) return false;
    for (ACF_ENUM_VALUE_ENUM e : acf_get_variable_enum_value_types(v, true, static_cast<DEV_FAMILY_ENUM>(58)))
        if (e == acf_string_to_enum_type("ON")) return true;
    return false;
}

// Unlike plain(), this does not rule out ACF_VALUE_TYPE_NONE; the trait alone decides among the
// remaining types.
bool case_sensitive(ACF_VARIABLE_TYPE_ENUM v) {
    const ACF_VALUE_TYPE_ENUM type = acf_get_value_type(v);
    return type != ACF_VALUE_TYPE_ENUMERATION && type != ACF_VALUE_TYPE_TIME && type != ACF_VALUE_TYPE_FREQUENCY &&
           acf_test_variable_trait_of(v, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE);
}

bool time_variable(ACF_VARIABLE_TYPE_ENUM v) { return acf_get_value_type(v) == ACF_VALUE_TYPE_TIME; }
bool frequency_variable(ACF_VARIABLE_TYPE_ENUM v) { return acf_get_value_type(v) == ACF_VALUE_TYPE_FREQUENCY; }

// The catalogue asks the process-wide manager for the open project's
// family; there is none open.
struct NO_PROJECT : ACF_CATALOGUE_MANAGER {
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM, const char*, bool, DEV_FAMILY_ENUM) override {
        return nullptr;
    }
};

TEST(AcfValueTexts, UserFriendlyForms) {
    NO_PROJECT no_project;
    acf_catalogue_set_manager(&no_project);
    struct CASE {
        bool (*kind)(ACF_VARIABLE_TYPE_ENUM);
        const char* value;
        // When true, a bare number gets a default unit, ns for a time and MHz for a frequency. A
        // value that already has a unit, such as "10 ps", keeps it.
        bool assume_unit;
        const char* want;
        int warnings;
    };
    // In the plain rows underscores become blanks, and a letter is lowered only when it follows
    // another letter. "ab_1X cD" therefore keeps its small a and the X behind the digit but ends
    // in "cd". Nothing is raised to upper case.
    const CASE cases[] = {
        {enum_with_on, "ON", false, "On", 0},
        {enum_with_on, "AS_INPUT_TRI_STATED", false, "As Input Tri Stated", 0},
        {plain, "VHDL_1993", false, "Vhdl 1993", 0},
        {plain, "PHASE_OF_90_DEGREES", false, "Phase Of 90 Degrees", 0},
        {plain, "x", false, "x", 0},
        {plain, "30", false, "30", 0},
        {plain, "ab_1X cD", false, "ab 1X cd", 0},
        {case_sensitive, "VHDL_1993", false, "VHDL_1993", 0},
        {time_variable, " 10 ", true, "10 ns", 1},
        {time_variable, "10 ps", true, "10 ps", 0},
        {time_variable, "10", false, "10", 0},
        {frequency_variable, "100", true, "100 MHz", 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        const ACF_VARIABLE_TYPE_ENUM v = find_variable(c.kind);
        ASSERT_NE(ACF_VARIABLE_TYPE_NONE, v);
        // A fresh capture for each row keeps the warning count from including those of earlier
        // rows.
        MSG_CAPTURE capture;
        // The conversion rewrites its argument in place, so it works on a copy of the row's text.
        std::string value = c.value;
        acf_string_to_user_friendly(value, v, c.assume_unit);
        EXPECT_EQ(c.want, value);
        // This has to be an ASSERT, because the checks below index the first posted message.
        ASSERT_EQ(static_cast<std::size_t>(c.warnings), capture.posted().size());
        if (c.warnings) {
            EXPECT_EQ(125097, capture.posted()[0].id);
            EXPECT_NE(std::string::npos, capture.posted()[0].text.find("because no units were specified"));
        }
    }
    std::string freeform = "MY_KEY";
    acf_string_to_user_friendly(freeform, ACF_VARIABLE_TYPE_NONE, false);
    EXPECT_EQ("My Key", freeform);
}

TEST(AcfValueTexts, CanonicalTimes) {
    const std::pair<const char*, const char*> cases[] = {
        {"100.0 ns", "100 ns"}, {"100ns", "100 ns"}, {"2.5 MHz", "2.5 MHz"}, {"1.500 us", "1.5 us"}};
    for (const auto& c : cases) {
        std::string value = c.first;
        // Computed before the call, which overwrites the value. Of the four rows only "2.5 MHz" is
        // already canonical and expects false.
        const bool changes = value != c.second;
        EXPECT_EQ(changes, acf_convert_time_value_to_canonical_form(value)) << c.first;
        EXPECT_EQ(c.second, value);
    }
    std::string empty;
    EXPECT_FALSE(acf_convert_time_value_to_canonical_form(empty));
    std::string illegal = "ten ns";
    // False covers three outcomes: already canonical, empty and not convertible. Text without a
    // leading number is left exactly as it was.
    EXPECT_FALSE(acf_convert_time_value_to_canonical_form(illegal));
    EXPECT_EQ("ten ns", illegal);
}

TEST(AcfValueTexts, TclEscapingAndWords) {
    // Characters special to Tcl get a backslash, while white space is replaced: a tab by four
    // blanks, a newline or carriage return by one.
    const std::pair<const char*, const char*> escapes[] = {
        {"{x}", "\\{x\\}"}, {"$x", "\\$x"},      {"\\", "\\\\"},     {"a\"b", "a\\\"b"},
        {"a\tb", "a    b"}, {"data[3]", "data\\[3\\]"}, {"plain_text.1", "plain_text.1"}, {"a\nb\rc", "a b c"},
    };
    for (const auto& e : escapes) EXPECT_EQ(e.second, acf_escape_tcl_value(e.first)) << e.first;
    // Quotes go around a word with a blank, a quote, an equals sign or a semicolon, or with a
    // leading dash or hash. Brackets and a dollar sign are only escaped. An empty text appends
    // nothing, not even a pair of quotes.
    const std::pair<const char*, const char*> words[] = {
        {"abc", "abc"},           {"a b", "\"a b\""},     {"-1", "\"-1\""},         {"x[1]", "x\\[1\\]"},
        {"a\"b", "\"a\\\"b\""},   {"a\tb", "\"a    b\""}, {"", ""},                 {"k=v", "\"k=v\""},
        {"#c", "\"#c\""},         {"$v", "\\$v"},         {"a;b", "\"a;b\""},
    };
    for (const auto& w : words) {
        std::string out;
        acf_append_tcl_word(out, w.first, std::strlen(w.first));
        EXPECT_EQ(w.second, out) << w.first;
        // Appending in one step must give the same text as escaping and then quoting, so a change
        // to either path has to be made in both.
        EXPECT_EQ(acf_quote_value_if_needed(acf_escape_tcl_value(w.first), false), out) << w.first;
    }
}

TEST(AcfValueTexts, NodeNamesAndSmallHelpers) {
    // The old content shows that the result replaces the string instead of being appended to it.
    // Outer blanks go first, then one leading bar, unless the bar is the whole name.
    std::string out = "stale";
    acf_normalize_node_name("  |top|a  ", &out);
    EXPECT_EQ("top|a", out);
    acf_normalize_node_name("|", &out);
    EXPECT_EQ("|", out);
    acf_normalize_node_name("", &out);
    EXPECT_EQ("", out);
    acf_normalize_node_name(nullptr, &out);
    EXPECT_EQ("", out);
    std::string tag;
    // The error text is the failed condition itself, and the tag receives the name of the
    // subsystem that raised it.
    EXPECT_EQ("result_str != NULL", internal_error([] { acf_normalize_node_name("x", nullptr); }, &tag));
    EXPECT_EQ("ACF", tag);

    // Both paths reduce to /a/c.vsf once the dot parts are resolved. Letter case still counts, and
    // a null path equals nothing.
    EXPECT_TRUE(acf_os_based_compare("/a/b/../c.vsf", "/a/./c.vsf"));
    EXPECT_FALSE(acf_os_based_compare("/a/C.vsf", "/a/c.vsf"));
    EXPECT_FALSE(acf_os_based_compare(nullptr, "/a"));
    EXPECT_EQ(nullptr, acf_new_string(nullptr));
    char* copy = acf_new_string("text");
    EXPECT_STREQ("text", copy);
    // The copy is an array owned by the caller, so it needs the array form of delete.
    delete[] copy;
}

}  // namespace
