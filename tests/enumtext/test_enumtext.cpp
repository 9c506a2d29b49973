// Tests of the enumeration translator singleton and its exported lookups,
// driven by the registry files the library is generated from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "basicutil.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "dstr_translator_auto.h"
#include "heapsvc.h"
#include "vx_test_support.h"

// Reads the sizes of the built hashes.
struct DSTR_TRANSLATOR_INSPECTOR {
    struct SIZES {
        uint32_t keys;
        int32_t buckets;
    };
    // Works for any hash type that offers size() and get_bucket_count(), so one helper serves the
    // hashes of all four enumerations below.
    template <class H>
    static SIZES sizes(const H& h) { return {h.size(), h.get_bucket_count()}; }
    static SIZES part() { return sizes(DSTR_TRANSLATOR::get_instance()->m_dev_part_enum_hash); }
    static SIZES family() { return sizes(DSTR_TRANSLATOR::get_instance()->m_dev_family_enum_hash); }
    static SIZES device() { return sizes(DSTR_TRANSLATOR::get_instance()->m_dev_device_enum_hash); }
    static SIZES element() { return sizes(DSTR_TRANSLATOR::get_instance()->m_dev_element_enum_hash); }
    // Fills a hash owned by the caller through the translator's own table loader, so a test can
    // feed it odd tables without touching the shared hashes.
    static void fill(GEN_STRING_HASH<int>& hash, const char* const* table, int count) {
        DSTR_TRANSLATOR::init_hash_from_table(hash, table, count);
    }
};

namespace {

// ---- the registry -----------------------------------------------------------

struct REGISTRY_ROW {
    int value = 0;
    // Cells by header name. A row shorter than the header lacks the trailing names, and the at()
    // calls in the tests throw for such a gap.
    std::map<std::string, std::string> columns;
    // Extra spellings, split at the bars of the aliases column; empty when that cell is empty or
    // absent.
    std::vector<std::string> aliases;
};

struct REGISTRY_TABLE {
    std::vector<REGISTRY_ROW> rows;  // rows[i].value == i + 1
    // Set when the header names a user column. The row and key-count tests ask this before they
    // read a user cell.
    bool has_user = false;
};

using vxtest::split;

// Loads the tab-separated file of an enumeration on the first request and answers later ones from
// the static map. The returned reference stays valid, because a std::map does not move its nodes
// and entries are not erased or changed here; the part naming test keeps pointers into the rows on
// the strength of that.
const REGISTRY_TABLE& registry(const std::string& type) {
    static std::map<std::string, REGISTRY_TABLE> s_tables;
    auto it = s_tables.find(type);
    if (it != s_tables.end()) return it->second;
    std::string file = type;
    // DEV_EDGE_ENUM is read from dev_edge_enum.tsv. The cast to unsigned char matters because
    // tolower is undefined for negative char values.
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ifstream in(std::string(DSTR_REGISTRY_DIR) + "/" + file + ".tsv");
    // A missing file is reported but does not stop the load: the result is a table without rows,
    // kept in the map like any other, and the row-count check of EnumTable fails on it.
    EXPECT_TRUE(in.good()) << file;
    REGISTRY_TABLE table;
    std::string line;
    // The first line names the columns, so their order in the file is free.
    std::getline(in, line);
    std::vector<std::string> header = split(line, '\t');
    for (const auto& h : header) table.has_user |= (h == "user");
    while (std::getline(in, line)) {
        std::vector<std::string> cols = split(line, '\t');
        REGISTRY_ROW row;
        // Stops at the shorter of the two, so surplus cells are dropped and missing ones leave no
        // entry.
        for (std::size_t i = 0; i < header.size() && i < cols.size(); ++i) row.columns[header[i]] = cols[i];
        // A row without a value cell reads as an empty string here, and std::stoi then throws.
        row.value = std::stoi(row.columns["value"]);
        // operator[] makes an absent aliases column look like an empty cell, so tables without
        // aliases need no special case.
        if (!row.columns["aliases"].empty()) row.aliases = split(row.columns["aliases"], '|');
        table.rows.push_back(row);
    }
    return s_tables.emplace(type, table).first->second;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
using vxtest::lower;
// Alternating case: "Series 34 Ohm" -> "sErIeS 34 oHm".
std::string mixed(std::string s) {
    // The position in the whole string decides the case: digits and blanks use up a position but
    // come out unchanged.
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        s[i] = static_cast<char>(i % 2 ? std::toupper(c) : std::tolower(c));
    }
    return s;
}

// The internal-error text of a call, or "" when it returns.
std::string error_of(const std::function<void()>& call) {
    // Catches the library's own exception type and no other, so anything else that escapes the
    // call fails the test.
    try {
        call();
    } catch (const ERR_MSG_EXCEPTION& e) {
        // An error caught here must also carry the DSTR tag and name dstr_translator_auto in its
        // file, so the tests that compare texts check the origin as well.
        EXPECT_EQ(e.module_tag(), "DSTR");
        EXPECT_NE(e.file().find("dstr_translator_auto"), std::string::npos) << e.file();
        return e.text();
    }
    // An empty text means that no error was raised, so comparing it with an expected message
    // fails.
    return "";
}

// ---- one row per enumeration: the exported functions as ints -----------------

struct ENUM_API {
    // Names the registry file, the test instance and the type in the expected error text, so the
    // spelling must match the C++ type.
    const char* type;
    // Number of real members. They take the values 1 to n; 0 is invalid, n + 1 is what a failed
    // lookup returns and n + 2 is the MAX constant, as 57, 58 and 59 for the families.
    int n;
    std::function<int(const char*)> get;
    std::function<bool(const char*)> exists;
    std::function<const char*(int)> user;  // empty for DEV_ELEMENT_ENUM
    std::function<const char*(int)> debug;
    std::function<bool(int)> is_valid;
};

// The lower-case name is pasted into the function names; the type is turned into text and also
// used in the casts, which pick the right string overload. DSTR_API(dev_edge_enum, DEV_EDGE_ENUM,
// 4) thus calls dstr_get_dev_edge_enum_by_string and reports as "DEV_EDGE_ENUM".
#define DSTR_API(e, E, N)                                                                                   \
    ENUM_API {                                                                                              \
        #E, N, [](const char* s) { return static_cast<int>(dstr_get_##e##_by_string(s)); },                 \
            [](const char* s) { return dstr_exists_##e##_by_string(s); },                                  \
            [](int v) { return dstr_get_user_string(static_cast<E>(v)); },                                 \
            [](int v) { return dstr_get_debug_string(static_cast<E>(v)); },                                \
            [](int v) { return dstr_is_valid_##e(static_cast<E>(v)); }                                     \
    }

// Two rows are written out: DEV_ELEMENT_ENUM leaves the user-string function empty, and
// DEV_PART_ENUM is a class whose number sits in m_value, so it is constructed and unwrapped
// instead of cast. The counts must follow the registry files, or the row-count check fails.
// Filling the list stores functions without calling them, so it does not build the translator.
const std::vector<ENUM_API>& apis() {
    static const std::vector<ENUM_API> s_apis = {
        DSTR_API(dev_ace_template_enum, DEV_ACE_TEMPLATE_ENUM, 3401),
        DSTR_API(dev_current_strength_enum, DEV_CURRENT_STRENGTH_ENUM, 16),
        DSTR_API(dev_device_enum, DEV_DEVICE_ENUM, 520),
        DSTR_API(dev_device_trait_enum, DEV_DEVICE_TRAIT_ENUM, 17),
        DSTR_API(dev_direction_enum, DEV_DIRECTION_ENUM, 8),
        DSTR_API(dev_edge_enum, DEV_EDGE_ENUM, 4),
        DSTR_API(dev_element_category_enum, DEV_ELEMENT_CATEGORY_ENUM, 17),
        ENUM_API{"DEV_ELEMENT_ENUM", 1800,
                 [](const char* s) { return static_cast<int>(dstr_get_dev_element_enum_by_string(s)); },
                 [](const char* s) { return dstr_exists_dev_element_enum_by_string(s); },
                 {},
                 [](int v) { return dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(v)); },
                 [](int v) { return dstr_is_valid_dev_element_enum(static_cast<DEV_ELEMENT_ENUM>(v)); }},
        DSTR_API(dev_element_port_enum, DEV_ELEMENT_PORT_ENUM, 1),
        DSTR_API(dev_family_enum, DEV_FAMILY_ENUM, 57),
        DSTR_API(dev_family_trait_enum, DEV_FAMILY_TRAIT_ENUM, 196),
        DSTR_API(dev_family_variant_enum, DEV_FAMILY_VARIANT_ENUM, 30),
        DSTR_API(dev_grade_revision_enum, DEV_GRADE_REVISION_ENUM, 24),
        DSTR_API(dev_io_standard_enum, DEV_IO_STANDARD_ENUM, 103),
        DSTR_API(dev_location_enum, DEV_LOCATION_ENUM, 22),
        DSTR_API(dev_memip_speed_enum, DEV_MEMIP_SPEED_ENUM, 3),
        DSTR_API(dev_migration_enum, DEV_MIGRATION_ENUM, 1),
        DSTR_API(dev_oct_impedance_matching_enum, DEV_OCT_IMPEDANCE_MATCHING_ENUM, 38),
        DSTR_API(dev_operating_conditions_enum, DEV_OPERATING_CONDITIONS_ENUM, 275),
        DSTR_API(dev_orientation_enum, DEV_ORIENTATION_ENUM, 2),
        DSTR_API(dev_output_duty_cycle_enum, DEV_OUTPUT_DUTY_CYCLE_ENUM, 4),
        ENUM_API{"DEV_PART_ENUM", 9003,
                 [](const char* s) { return static_cast<int>(dstr_get_dev_part_enum_by_string(s).m_value); },
                 [](const char* s) { return dstr_exists_dev_part_enum_by_string(s); },
                 [](int v) { return dstr_get_user_string(DEV_PART_ENUM(v)); },
                 [](int v) { return dstr_get_debug_string(DEV_PART_ENUM(v)); },
                 [](int v) { return dstr_is_valid_dev_part_enum(DEV_PART_ENUM(v)); }},
        DSTR_API(dev_part_trait_enum, DEV_PART_TRAIT_ENUM, 30),
        DSTR_API(dev_phys_impl_enum, DEV_PHYS_IMPL_ENUM, 571),
        DSTR_API(dev_pin_migration_status_enum, DEV_PIN_MIGRATION_STATUS_ENUM, 36),
        DSTR_API(dev_pkg_enum, DEV_PKG_ENUM, 16),
        DSTR_API(dev_power_model_status_enum, DEV_POWER_MODEL_STATUS_ENUM, 3),
        DSTR_API(dev_rotation_enum, DEV_ROTATION_ENUM, 4),
        DSTR_API(dev_route_type_enum, DEV_ROUTE_TYPE_ENUM, 9),
        DSTR_API(dev_speed_enum, DEV_SPEED_ENUM, 58),
        DSTR_API(dev_temperature_enum, DEV_TEMPERATURE_ENUM, 5),
        DSTR_API(dev_timing_model_enum, DEV_TIMING_MODEL_ENUM, 71),
        DSTR_API(dev_voltage_enum, DEV_VOLTAGE_ENUM, 34),
        DSTR_API(dev_voltage_source_enum, DEV_VOLTAGE_SOURCE_ENUM, 23),
    };
    return s_apis;
}

// Test names and failure output show the enumeration's type name.
void PrintTo(const ENUM_API& api, std::ostream* os) { *os << api.type; }

class EnumTable : public ::testing::TestWithParam<ENUM_API> {};

// The type names hold just letters, digits and underscores and differ from each other, as
// GoogleTest demands of parameter names.
std::string param_name(const ::testing::TestParamInfo<ENUM_API>& info) { return info.param.type; }

// Every row of the registry: strings by value, and the value of every user
// string, debug string and alias in upper, lower and mixed case.
TEST_P(EnumTable, EveryRowTranslatesBothWays) {
    const ENUM_API& api = GetParam();
    const REGISTRY_TABLE& table = registry(api.type);
    // Stops on a wrong row count, so that the loop is known to cover all n members.
    ASSERT_EQ(static_cast<int>(table.rows.size()), api.n);
    for (const REGISTRY_ROW& row : table.rows) {
        const int v = row.value;
        const std::string& debug = row.columns.at("debug");
        // ASSERT ends the test at the first mismatch; with 9003 parts, a systematic error would
        // otherwise flood the output.
        ASSERT_STREQ(api.debug(v), debug.c_str()) << api.type << " " << v;
        std::vector<std::string> names = {debug};
        // Where the file has no user column, the debug string and the aliases are the names left
        // to try.
        if (table.has_user) {
            const std::string& user = row.columns.at("user");
            ASSERT_STREQ(api.user(v), user.c_str()) << api.type << " " << v;
            names.push_back(user);
        }
        names.insert(names.end(), row.aliases.begin(), row.aliases.end());
        for (const std::string& name : names) {
            // Lookups ignore case, so the four spellings of a name must give one value. A part
            // with distinct user and debug strings and one alias makes 3 names and 12 spellings.
            for (const std::string& spelling : {name, upper(name), lower(name), mixed(name)}) {
                ASSERT_EQ(api.get(spelling.c_str()), v) << api.type << " \"" << spelling << "\"";
                ASSERT_TRUE(api.exists(spelling.c_str())) << api.type << " \"" << spelling << "\"";
            }
        }
    }
}

// Sentinels, validity and the range errors of value-to-string.
TEST_P(EnumTable, SentinelsAndRangeErrors) {
    const ENUM_API& api = GetParam();
    const int n = api.n;
    // The name of two blanks shows that blanks are not trimmed: for the timing model it must give
    // 72, which is n + 1, whereas the empty name gives 6.
    for (const char* unknown : {"no such name at all", "~", "  "}) {
        EXPECT_EQ(api.get(unknown), n + 1) << api.type;
        EXPECT_FALSE(api.exists(unknown)) << api.type;
    }
    // The valid range is 1 to n with both ends included; for an enumeration with one member, such
    // as DEV_MIGRATION_ENUM, 1 is valid and 2 is not.
    EXPECT_FALSE(api.is_valid(0));
    EXPECT_FALSE(api.is_valid(n + 1));
    EXPECT_FALSE(api.is_valid(-1));
    EXPECT_TRUE(api.is_valid(1));
    EXPECT_TRUE(api.is_valid(n));
    const std::string illegal = std::string("The calling function has passed an illegal ") + api.type;
    const REGISTRY_TABLE& table = registry(api.type);
    // n + 1 is among the bad values, so the result of a failed lookup cannot be turned back into a
    // string without an error.
    for (int bad : {0, n + 1, n + 2, -1, -1000000}) {
        EXPECT_EQ(error_of([&] { api.debug(bad); }), illegal) << bad;
        // Calling an empty std::function would throw std::bad_function_call, so the enumeration
        // without user strings is skipped.
        if (api.user) {
            EXPECT_EQ(error_of([&] { api.user(bad); }), illegal) << bad;
        }
    }
    // Both ends of the range must still translate, which catches a bound that is off by one.
    EXPECT_STREQ(api.debug(1), table.rows.front().columns.at("debug").c_str());
    EXPECT_STREQ(api.debug(n), table.rows.back().columns.at("debug").c_str());
}

// This asks for apis() before any test body runs; its function-local static makes the list ready
// whenever it is first wanted.
INSTANTIATE_TEST_SUITE_P(Enumerations, EnumTable, ::testing::ValuesIn(apis()), param_name);

// The number of distinct keys a hash holds when built (user and debug strings
// upper-cased plus the aliases); every one of them answers its value above.
TEST(EnumtextHashes, KeyCounts) {
    // The part count can be checked by hand: 9003 debug strings, 5216 user strings that differ
    // from them and 1634 aliases make 15853. For the devices it is 520 + 410 + 120 = 1050.
    const std::vector<std::pair<const char*, std::size_t>> expected = {
        {"DEV_PART_ENUM", 15853}, {"DEV_FAMILY_ENUM", 267}, {"DEV_DEVICE_ENUM", 1050},
        {"DEV_ACE_TEMPLATE_ENUM", 3406}, {"DEV_PHYS_IMPL_ENUM", 575}};
    for (const auto& e : expected) {
        const REGISTRY_TABLE& table = registry(e.first);
        // The set merges names that coincide, as where user and debug strings are the same, while
        // the alias counter beside it would count repeats.
        std::set<std::string> keys;
        std::size_t aliases = 0;
        for (const REGISTRY_ROW& row : table.rows) {
            keys.insert(upper(row.columns.at("debug")));
            if (table.has_user) keys.insert(upper(row.columns.at("user")));
            // Aliases go in as written, without upper-casing, so one that differed from another
            // name in case alone would count as a key of its own.
            for (const auto& a : row.aliases) keys.insert(a);
            aliases += row.aliases.size();
        }
        EXPECT_EQ(keys.size(), e.second) << e.first;
        // Of the five types tested, the two missing from this map must have no aliases.
        const std::map<std::string, std::size_t> alias_counts = {
            {"DEV_PART_ENUM", 1634}, {"DEV_FAMILY_ENUM", 174}, {"DEV_DEVICE_ENUM", 120}};
        auto it = alias_counts.find(e.first);
        EXPECT_EQ(aliases, it == alias_counts.end() ? 0u : it->second) << e.first;
    }
}

// The bucket count a hash ends with when it starts with `start` buckets and
// `keys` distinct keys are added one by one (growth at one key per bucket).
int32_t grown_bucket_count(int32_t start, uint32_t keys) {
    int32_t buckets = start;
    for (uint32_t k = 1; k <= keys; ++k) {
        // k includes the key just added. From 1021 buckets the first growth comes at key 1021 and
        // asks for a size for 2042; from 3268 it comes at key 3268 and asks for 6536.
        if (static_cast<int32_t>(k) >= buckets) {
            // The doubling is done in 64 bits, so it cannot wrap for a large key count.
            int32_t next = static_cast<int32_t>(gen_hash_next_size(2ull * k));
            // Keeps the old count when the proposed size is not larger, so the table does not
            // shrink.
            if (next > buckets) buckets = next;
        }
    }
    return buckets;
}

// The built hashes: their key counts, and the part hash grown from the 3268
// buckets of its resize request, the others from the default 1021.
TEST(EnumtextHashes, BuiltSizes) {
    // These sizes are read from the translator's own hashes, whereas KeyCounts works the same key
    // numbers out from the registry files. A change of the data that alters them has to be made in
    // both tests.
    const auto part = DSTR_TRANSLATOR_INSPECTOR::part();
    EXPECT_EQ(part.keys, 15853u);
    EXPECT_EQ(part.buckets, grown_bucket_count(3268, 15853));
    // Shows that the two starting sizes end differently for this key count; without it the check
    // above would not prove that the resize request took effect.
    EXPECT_NE(part.buckets, grown_bucket_count(1021, 15853));
    const auto family = DSTR_TRANSLATOR_INSPECTOR::family();
    EXPECT_EQ(family.keys, 267u);
    // 267 keys stay below 1021, so this hash has not grown.
    EXPECT_EQ(family.buckets, 1021);
    const auto device = DSTR_TRANSLATOR_INSPECTOR::device();
    EXPECT_EQ(device.keys, 1050u);
    // 1050 keys pass the limit of 1021, so the growth rule is tried here from the default size.
    EXPECT_EQ(device.buckets, grown_bucket_count(1021, 1050));
    const auto element = DSTR_TRANSLATOR_INSPECTOR::element();
    // One key for each of the 1800 elements, which leaves no room for further names.
    EXPECT_EQ(element.keys, 1800u);
}

// Filling a hash from a table: entry 0 is never stored, a value's own strings
// may coincide, and two values whose strings collide in upper case stop the
// build naming the upper-cased key.
TEST(EnumtextHashes, FillFromTable) {
    // Three values with entry 0 as the unused slot. The strings of value 1 are equal in upper
    // case, those of value 2 are unrelated, and those of value 3 differ by a blank against an
    // underscore.
    const char* const user[] = {"", "Series", "Off", "mixed Case"};
    const char* const debug[] = {"", "SERIES", "OFF_STATE", "MIXED_CASE"};
    GEN_STRING_HASH<int> hash;
    // The count is the highest index to store, not the array length of 4.
    DSTR_TRANSLATOR_INSPECTOR::fill(hash, user, 3);
    DSTR_TRANSLATOR_INSPECTOR::fill(hash, debug, 3);
    // Six strings give five keys: Series and SERIES fold into one, which is no error as both stand
    // for value 1. The others are OFF, MIXED CASE, OFF_STATE and MIXED_CASE.
    EXPECT_EQ(hash.size(), 5u);
    // Had entry 0 been stored, it would be found under the empty key.
    EXPECT_EQ(hash.find(""), nullptr);
    ASSERT_NE(hash.find("SERIES"), nullptr);
    EXPECT_EQ(hash.find("SERIES")->get_value(), 1);
    EXPECT_EQ(hash.find("MIXED CASE")->get_value(), 3);
    // find() compares exactly and the stored keys are upper case, so folding the case of a name is
    // the caller's job.
    EXPECT_EQ(hash.find("Series"), nullptr);
    // A count of zero or less adds nothing and raises no error, so the size stays 5.
    DSTR_TRANSLATOR_INSPECTOR::fill(hash, debug, 0);
    DSTR_TRANSLATOR_INSPECTOR::fill(hash, debug, -1);
    EXPECT_EQ(hash.size(), 5u);

    // Off and OFF fold into one key but stand for values 1 and 3, unlike the matching pair above,
    // so the fill must stop.
    const char* const clash[] = {"", "Off", "Parallel", "OFF"};
    GEN_STRING_HASH<int> broken;
    EXPECT_EQ(error_of([&] { DSTR_TRANSLATOR_INSPECTOR::fill(broken, clash, 3); }),
              "Duplicate key \"OFF\" found with mismatched values.");
}

// ---- edge cases of the tables ---------------------------------------------------

struct NAME_CASE {
    const char* type;
    const char* name;
    // Expected value; n + 1 of the type where the name must be unknown.
    int value;
};

TEST(EnumtextLookups, NamedCases) {
    // The rows probe names that are easy to break: bare digits, punctuation, blanks against
    // underscores, and unknown names. Blanks count: "1.2V" and "1_2_V" give 18, while "1.2 V"
    // gives 35, the unknown value of an enumeration with 34 members.
    const std::vector<NAME_CASE> cases = {
        {"DEV_DIRECTION_ENUM", "-", 8},
        {"DEV_ROTATION_ENUM", "0", 1},
        {"DEV_ROTATION_ENUM", "zero", 1},
        {"DEV_ROTATION_ENUM", "90", 2},
        {"DEV_ROTATION_ENUM", "180", 3},
        {"DEV_ROTATION_ENUM", "270", 4},
        {"DEV_VOLTAGE_ENUM", "1.2V", 18},
        {"DEV_VOLTAGE_ENUM", "1_2_V", 18},
        {"DEV_VOLTAGE_ENUM", "1.2 V", 35},
        {"DEV_IO_STANDARD_ENUM", "3.3-V LVTTL", 4},
        {"DEV_IO_STANDARD_ENUM", "LVTTL", 4},
        {"DEV_IO_STANDARD_ENUM", "3.3V LVTTL", 4},
        {"DEV_IO_STANDARD_ENUM", "PCML", 59},
        {"DEV_IO_STANDARD_ENUM", "3.0v pci x", 18},
        {"DEV_OCT_IMPEDANCE_MATCHING_ENUM", "series 34 ohms with calibration", 13},
        {"DEV_OCT_IMPEDANCE_MATCHING_ENUM", "SERIES_34_OHM_WITH_CALIBRATION", 13},
        {"DEV_OCT_IMPEDANCE_MATCHING_ENUM", "Series 34 Ohm with Calibration", 13},
        {"DEV_OCT_IMPEDANCE_MATCHING_ENUM", "SERIES_34_OHMS_WITH_CALIBRATION", 13},
        {"DEV_OCT_IMPEDANCE_MATCHING_ENUM", "85_ohms", 33},
        {"DEV_CURRENT_STRENGTH_ENUM", "strength 24ma", 16},
        {"DEV_CURRENT_STRENGTH_ENUM", "Default_Strength", 1},
        {"DEV_LOCATION_ENUM", "column", 3},
        {"DEV_LOCATION_ENUM", "eab_driver_column", 10},
        {"DEV_MIGRATION_ENUM", "none", 1},
        {"DEV_MIGRATION_ENUM", "anything", 2},
        {"DEV_ELEMENT_PORT_ENUM", "tmp fake", 1},
        {"DEV_ELEMENT_PORT_ENUM", "other", 2},
        {"DEV_PHYS_IMPL_ENUM", "M1_MULT_18X18", 0},  // value filled in below
        {"DEV_TIMING_MODEL_ENUM", "", 6},
        {"DEV_TIMING_MODEL_ENUM", "1200mv_n40c", 11},
        {"DEV_SPEED_ENUM", "min_ind", 48},
        {"DEV_FAMILY_ENUM", "plenar ii", 30},
        {"DEV_FAMILY_ENUM", "Tornal IV GX", 44},
        {"DEV_FAMILY_ENUM", "no such family", 58},
        {"DEV_DEVICE_ENUM", "harpex2_v1", 341},
        {"DEV_DEVICE_ENUM", "no such device", 521},
        {"DEV_ACE_TEMPLATE_ENUM", "no such template", 3402},
    };
    // The pointers lead into the static list of apis(), which outlives the test.
    std::map<std::string, const ENUM_API*> by_type;
    for (const ENUM_API& api : apis()) by_type[api.type] = &api;
    // A copy, because the next step may replace the value.
    for (NAME_CASE c : cases) {
        // The table's 0 gives way to the enum constant. The name looked up has a capital X while
        // the debug string keeps its lower-case x, so case folding serves the search and leaves
        // the returned text alone.
        if (std::string(c.name) == "M1_MULT_18X18") {
            c.value = static_cast<int>(DEV_PHYS_IMPL_M1_MULT_18x18);
            EXPECT_STREQ(dstr_get_debug_string(DEV_PHYS_IMPL_M1_MULT_18x18), "M1_MULT_18x18");
        }
        // at() throws if a row names a type that apis() does not list.
        EXPECT_EQ(by_type.at(c.type)->get(c.name), c.value) << c.type << " \"" << c.name << "\"";
    }
}

// The empty name is the empty user string of the nominal timing model and is
// unknown to every other enumeration.
TEST(EnumtextLookups, EmptyName) {
    // The timing model must answer 6 for the empty name and the other types their n + 1, such as 5
    // for DEV_EDGE_ENUM.
    for (const ENUM_API& api : apis()) {
        const bool timing = std::string(api.type) == "DEV_TIMING_MODEL_ENUM";
        EXPECT_EQ(api.exists(""), timing) << api.type;
        EXPECT_EQ(api.get(""), timing ? 6 : api.n + 1) << api.type;
    }
    const char* nominal = dstr_get_user_string(DEV_TIMING_MODEL_NOMINAL);
    // The nominal user string must be an empty string and not a null pointer, which the comparison
    // of texts below then relies on.
    ASSERT_NE(nominal, nullptr);
    EXPECT_STREQ(nominal, "");
    EXPECT_STREQ(dstr_get_debug_string(DEV_TIMING_MODEL_NOMINAL), "NOMINAL");
}

// A null name is a broken precondition, reported, never dereferenced.
TEST(EnumtextLookups, NullName) {
    // The message is the text of the failed condition. One get and one exists function are tried,
    // on two different enumerations.
    EXPECT_EQ(error_of([] { dstr_get_dev_family_enum_by_string(nullptr); }), "name != NULL");
    EXPECT_EQ(error_of([] { dstr_exists_dev_part_enum_by_string(nullptr); }), "name != NULL");
}

// Names longer than the lookup's stack buffer take the same road.
TEST(EnumtextLookups, LongNames) {
    std::string longname(5000, 'x');
    // A name of 5000 characters is answered as unknown, with value 58, and raises no error.
    EXPECT_EQ(dstr_get_dev_family_enum_by_string(longname.c_str()), DEV_FAMILY_GENERIC);
    std::string padded = std::string(200, 'A');
    EXPECT_FALSE(dstr_exists_dev_part_enum_by_string(padded.c_str()));
}

// ---- enumeration members and pinned values ----------------------------------------

TEST(EnumtextConstants, PinnedMembers) {
    // Each pair holds a constant and the number it must have. The GENERIC constants show the
    // numbering rule, one above the member count: 57 families give 58, 1800 elements give 1801, 71
    // timing models give 72. A member inserted in the middle shifts those after it and breaks the
    // rows that pin them.
    const std::vector<std::pair<int, int>> pinned = {
        {DEV_FAMILY_INVALID, 0},      {DEV_FAMILY_GENERIC, 58},       {DEV_FAMILY_MAX, 59},
        {DEV_FAMILY_CALDRIX, 41},     {DEV_FAMILY_QVR, 50},           {DEV_FAMILY_MURVANE, 57},
        {DEV_DEVICE_GENERIC, 521},    {DEV_DEVICE_HARPEX1, 339},      {DEV_DEVICE_HARPEX4_V1, 346},
        {DEV_DEVICE_QVR2, 443},       {DEV_DEVICE_QVT2, 446},         {DEV_DEVICE_QVT2_40, 447},
        {DEV_ELEMENT_GENERIC, 1801},  {DEV_ELEMENT_MAX, 1802},        {DEV_ELEMENT_LAB_LINE, 276},
        {DEV_ELEMENT_LOCAL, 43},      {DEV_ELEMENT_IO, 163},          {DEV_ELEMENT_LFIFO_PATH, 1118},
        {DEV_LOCATION_INDEX, 1},      {DEV_LOCATION_GENERIC, 23},     {DEV_LOCATION_MAX, 24},
        {DEV_IO_STANDARD_MAX, 105},   {DEV_CURRENT_STRENGTH_MAX, 18}, {DEV_TIMING_MODEL_GENERIC, 72},
        {DEV_VOLTAGE_GENERIC, 35},    {DEV_OPERATING_CONDITIONS_GENERIC, 276},
        {DEV_PHYS_IMPL_DEFAULT, 1},   {DEV_PHYS_IMPL_LAB, 390},       {DEV_PHYS_IMPL_IO_IN_FF, 394},
        {DEV_FAMILY_TRAIT_USE_BASE_FAMILY_DDB_PATH, 46},              {DEV_FAMILY_TRAIT_HAS_DDB_FDI_SUPPORT, 180},
        {DEV_FAMILY_TRAIT_GENERIC, 197},                               {DEV_DEVICE_TRAIT_USE_VIRTUAL_DEV_NAME_FOR_FDI, 15},
        {DEV_PART_TRAIT_IS_LOW_POWER_PART, 28},                        {DEV_PKG_GENERIC, 17},
        {DEV_SPEED_GENERIC, 59},      {DEV_ACE_TEMPLATE_GENERIC, 3402},
    };
    // The row number counts pairs from 0, not source lines, which hold up to three pairs.
    for (std::size_t i = 0; i < pinned.size(); ++i) EXPECT_EQ(pinned[i].first, pinned[i].second) << "row " << i;
    // A constant's name and its user string need not resemble each other, so these texts are
    // pinned too.
    EXPECT_STREQ(dstr_get_user_string(DEV_FAMILY_ALBREK), "Plenar II");
    EXPECT_STREQ(dstr_get_user_string(DEV_FAMILY_WMZ), "Plenar III");
    EXPECT_STREQ(dstr_get_user_string(DEV_FAMILY_WMZIV), "Plenar IV");
    EXPECT_STREQ(dstr_get_user_string(DEV_FAMILY_TRAIT_REQUIRES_LIST_OF_TEMPERATURE_AND_VOLTAGE_OPERATING_CONDITIONS),
                 "Requires list of temperature and voltage operating conditions");
}

// ---- parts ----------------------------------------------------------------------

struct FIRST_PART {
    DEV_PART_ENUM part;
    // The number written out beside the constant, so that a constant that moves is noticed when
    // the two are compared.
    int value;
    DEV_FAMILY_ENUM family;
};

// The first part of every family that owns parts, referred to by its constant.
const std::vector<FIRST_PART>& first_parts() {
    // Must stay ascending by part value with one entry per family, because family_by_part steps
    // through it with a single forward index. DEV_FAMILY_DRIMM10KB owns no parts and is absent.
    static const std::vector<FIRST_PART> s_first = {
    {DEV_PART_UV1K01_PLCC84_C3, 1, DEV_FAMILY_ULVET1K},
    {DEV_PART_OB20K01_PLCC84_C3, 56, DEV_FAMILY_OMBRIX20K},
    {DEV_PART_OB20K01_OBKC_PLCC84_C3, 157, DEV_FAMILY_OMBRIX20KC},
    {DEV_PART_OB20KE01_PLCC84_C3, 210, DEV_FAMILY_OMBRIX20KE},
    {DEV_PART_OBXI_01_PLCC84_C3, 445, DEV_FAMILY_OMBRIXII},
    {DEV_PART_BLV_01_FBGA484_C7, 484, DEV_FAMILY_BELVOR},
    {DEV_PART_SIMBRAIIGZ01_FBGA1152_C2, 620, DEV_FAMILY_SIMBRAIIGZ},
    {DEV_PART_SMV_E01_FBGA1152_C2, 661, DEV_FAMILY_SIMBRAV},
    {DEV_PART_SIMBRAVGZ01_FBGA1152_C2, 2022, DEV_FAMILY_SIMBRAVGZ},
    {DEV_PART_SIMBRAVI01_FBGA1152_C2, 2070, DEV_FAMILY_SIMBRAVI},
    {DEV_PART_ASC01_PDIP8_C5, 2097, DEV_FAMILY_ASC},
    {DEV_PART_DLM_01_FBGA484_C7, 2113, DEV_FAMILY_DELMUN},
    {DEV_PART_BS_01_FBGA484_C7, 2183, DEV_FAMILY_BS},
    {DEV_PART_MRL_01_FBGA484_C7, 2187, DEV_FAMILY_MIRL},
    {DEV_PART_TNLI_01_FBGA484_C7, 2390, DEV_FAMILY_TORNALII},
    {DEV_PART_TNLE_01_FBGA484_C7, 2552, DEV_FAMILY_TORNALIVE},
    {DEV_PART_TORNALVE01_FBGA1152_C2, 2763, DEV_FAMILY_TORNALV},
    {DEV_PART_VSK_01_PLCC84_C3, 3798, DEV_FAMILY_VOSK},
    {DEV_PART_EMP_01_PLCC84_C3, 3816, DEV_FAMILY_EMBEDDED_PROCESSOR},
    {DEV_PART_SCD01_PDIP8_C5, 3818, DEV_FAMILY_SERIAL_CONFIG_DEVICE},
    {DEV_PART_ECF_01_PDIP8_C5, 3829, DEV_FAMILY_ENHANCED_CONFIG_DEVICE},
    {DEV_PART_ZAR_01_PLCC84_C3, 3834, DEV_FAMILY_ZINTAR_ARM},
    {DEV_PART_QLX01_PLCC84_C3, 3851, DEV_FAMILY_QUELLIX},
    {DEV_PART_DR10K01_PLCC84_C3, 3858, DEV_FAMILY_DRIMM10K},
    {DEV_PART_DR10KA01_PLCC84_C3, 3905, DEV_FAMILY_DRIMM10KA},
    {DEV_PART_DR10KE01_PLCC84_C3, 3985, DEV_FAMILY_DRIMM10KE},
    {DEV_PART_DRM_01_PLCC84_C3, 4171, DEV_FAMILY_DRIMM6K},
    {DEV_PART_DR8K01_PLCC84_C3, 4227, DEV_FAMILY_DRIMM8000},
    {DEV_PART_ALB_01_FBGA484_C7, 4231, DEV_FAMILY_ALBREK},
    {DEV_PART_WMZ_01_FBGA484_C7, 4274, DEV_FAMILY_WMZ},
    {DEV_PART_WMZV_01_FBGA484_C7, 4306, DEV_FAMILY_WMZIV},
    {DEV_PART_CFI01_PDIP8_C5, 4339, DEV_FAMILY_FLASH_CFI},
    {DEV_PART_LM3KA01_PLCC84_C3, 4350, DEV_FAMILY_LUMO3000A},
    {DEV_PART_LM7KA01_PLCC84_C3, 4402, DEV_FAMILY_LUMO7000A},
    {DEV_PART_LM7KAE01_PLCC84_C3, 4445, DEV_FAMILY_LUMO7000AE},
    {DEV_PART_LM7KB01_PLCC84_C3, 4534, DEV_FAMILY_LUMO7000B},
    {DEV_PART_LM7KS01_PLCC84_C3, 4625, DEV_FAMILY_LUMO7000S},
    {DEV_PART_LM9K01_PLCC84_C3, 4702, DEV_FAMILY_LUMO9000},
    {DEV_PART_LMV_01_FBGA484_C7, 4708, DEV_FAMILY_LUMOV},
    {DEV_PART_CDX_01_FBGA1152_C2, 4829, DEV_FAMILY_CALDRIX},
    {DEV_PART_CRV_01_FBGA1152_C2, 4855, DEV_FAMILY_CORVASH},
    {DEV_PART_SCV_01_PDIP8_C5, 5050, DEV_FAMILY_SOC_SERIES_V},
    {DEV_PART_HARPEX1_FBGA1152_C2, 5051, DEV_FAMILY_HARPEX},
    {DEV_PART_VKP01_PLCC84_C3, 5173, DEV_FAMILY_VELTORKP},
    {DEV_PART_VTGX_01_FBGA484_C7, 5187, DEV_FAMILY_VELTORIIGX},
    {DEV_PART_VGXL_01_FBGA484_C7, 5275, DEV_FAMILY_VELTORIIGXLITE},
    {DEV_PART_VELTORVE01_FBGA1152_C2, 5309, DEV_FAMILY_VELTORV},
    {DEV_PART_NLV_01_FBGA484_C7, 7823, DEV_FAMILY_NELVIC},
    {DEV_PART_QVR_R1_FBGA1152_C2, 7869, DEV_FAMILY_QVR},
    {DEV_PART_OSK_01_FBGA1152_C2, 8352, DEV_FAMILY_OSKEL},
    {DEV_PART_FNK_01_FBGA484_C7, 8594, DEV_FAMILY_FENNRAK},
    {DEV_PART_GVR_01_FBGA484_C7, 8659, DEV_FAMILY_GAVROLT},
    {DEV_PART_LTN_01_PDIP8_C5, 8832, DEV_FAMILY_LOTHWIN},
    {DEV_PART_VJTAG01_PDIP8_C5, 8841, DEV_FAMILY_VIRTUAL_JTAG_TAP},
    {DEV_PART_PRK_01_FBGA484_C7, 8842, DEV_FAMILY_PRENSK},
    {DEV_PART_PRK_01_MRV_FBGA1152_C2, 9001, DEV_FAMILY_MURVANE},
    };
    return s_first;
}

// The family of every part value, found from the first parts alone by
// walking the values upwards; 0, DEV_PART_GENERIC and DEV_PART_MAX get none.
std::vector<int> family_by_part() {
    // The size of DEV_PART_MAX + 1 makes the sentinels valid indices, and they keep the invalid
    // family they are filled with.
    std::vector<int> family(DEV_PART_MAX + 1, DEV_FAMILY_INVALID);
    // Entry 0 is already in use as the current family, so the walk waits for entry 1.
    std::size_t next = 1;
    int current = first_parts()[0].family;
    for (int part = 1; part < DEV_PART_GENERIC; ++part) {
        // Parts 1 to 55 keep the first family; at 56 the next entry takes over. An entry out of
        // order would not be met by the rising part value, and the walk would stay on the family
        // before it.
        if (next < first_parts().size() && part == first_parts()[next].part) current = first_parts()[next++].family;
        family[part] = current;
    }
    return family;
}

TEST(EnumtextParts, Sentinels) {
    EXPECT_EQ(DEV_PART_INVALID.m_value, 0);
    EXPECT_EQ(DEV_PART_GENERIC.m_value, 9004);
    EXPECT_EQ(DEV_PART_MAX.m_value, 9005);
    EXPECT_FALSE(dstr_is_valid_dev_part_enum(DEV_PART_INVALID));
    EXPECT_FALSE(dstr_is_valid_dev_part_enum(DEV_PART_GENERIC));
    EXPECT_FALSE(dstr_is_valid_dev_part_enum(DEV_PART_MAX));
    // The first and last real parts lie just inside the bounds tested above.
    EXPECT_TRUE(dstr_is_valid_dev_part_enum(DEV_PART_ENUM(1)));
    EXPECT_TRUE(dstr_is_valid_dev_part_enum(DEV_PART_ENUM(9003)));
    // A failed part lookup answers DEV_PART_GENERIC and not DEV_PART_INVALID.
    DEV_PART_ENUM unknown = dstr_get_dev_part_enum_by_string("NO_SUCH_PART");
    EXPECT_EQ(unknown.m_value, DEV_PART_GENERIC.m_value);
}

TEST(EnumtextParts, FirstPartsAndFamilyRuns) {
    // The first values once more as bare numbers: 56 of them, one for each of the 57 families but
    // DEV_FAMILY_DRIMM10KB.
    const std::vector<int> pinned = {1,    56,   157,  210,  445,  484,  620,  661,  2022, 2070, 2097, 2113,
                                     2183, 2187, 2390, 2552, 2763, 3798, 3816, 3818, 3829, 3834, 3851, 3858,
                                     3905, 3985, 4171, 4227, 4231, 4274, 4306, 4339, 4350, 4402, 4445, 4534,
                                     4625, 4702, 4708, 4829, 4855, 5050, 5051, 5173, 5187, 5275, 5309, 7823,
                                     7869, 8352, 8594, 8659, 8832, 8841, 8842, 9001};
    // Guards the loop, which indexes both lists with one counter.
    ASSERT_EQ(first_parts().size(), pinned.size());
    for (std::size_t i = 0; i < pinned.size(); ++i) {
        EXPECT_EQ(first_parts()[i].part.m_value, pinned[i]);
        EXPECT_EQ(first_parts()[i].value, pinned[i]);
        EXPECT_NE(first_parts()[i].family, DEV_FAMILY_DRIMM10KB);
    }
    const std::vector<int> family = family_by_part();
    // The registry's family column agrees with the walk at every part.
    std::map<std::string, int> family_value;
    // The part table names its family by debug string, so this map turns the name into the value
    // that the walk uses.
    for (const REGISTRY_ROW& row : registry("DEV_FAMILY_ENUM").rows) family_value[row.columns.at("debug")] = row.value;
    // First and last part value seen for each family.
    std::map<int, std::pair<int, int>> runs;
    for (const REGISTRY_ROW& row : registry("DEV_PART_ENUM").rows) {
        int f = family_value.at(row.columns.at("family"));
        ASSERT_EQ(family[row.value], f) << "part " << row.value;
        // Rows come in ascending order, so the first row of a family opens its run and each later
        // one moves the end.
        auto it = runs.find(f);
        if (it == runs.end()) runs[f] = {row.value, row.value};
        else it->second.second = row.value;
    }
    EXPECT_EQ(runs.count(DEV_FAMILY_DRIMM10KB), 0u);
    EXPECT_EQ(runs.at(DEV_FAMILY_MURVANE).second, 9003);
    EXPECT_EQ(runs.at(DEV_FAMILY_ULVET1K), std::make_pair(1, 55));
    // Values on either side of a boundary: a part that starts a run must not fall into the family
    // before it.
    EXPECT_EQ(family[55], DEV_FAMILY_ULVET1K);
    EXPECT_EQ(family[56], DEV_FAMILY_OMBRIX20K);
    EXPECT_EQ(family[3984], DEV_FAMILY_DRIMM10KA);
    EXPECT_EQ(family[3985], DEV_FAMILY_DRIMM10KE);
    // BS owns the four parts from 2183 up to the start of the next run at 2187.
    for (int p = 2183; p <= 2186; ++p) EXPECT_EQ(family[p], DEV_FAMILY_BS);
    EXPECT_EQ(family[9003], DEV_FAMILY_MURVANE);
    EXPECT_EQ(family[0], DEV_FAMILY_INVALID);
    EXPECT_EQ(family[DEV_PART_GENERIC], DEV_FAMILY_INVALID);
    EXPECT_EQ(family[DEV_PART_MAX], DEV_FAMILY_INVALID);
    // Families own parts in increasing order without gaps.
    int prev = 0;
    for (int p = 1; p < DEV_PART_GENERIC; ++p) {
        EXPECT_GE(family[p], prev);
        prev = family[p];
    }
}

// Every part's constant: its debug string and the lookup of it agree.
TEST(EnumtextParts, ConstantsByName) {
    // Goes from name to number and back, so all parts of the registry make the full round trip.
    for (const REGISTRY_ROW& row : registry("DEV_PART_ENUM").rows) {
        const std::string& debug = row.columns.at("debug");
        DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(debug.c_str());
        ASSERT_EQ(part.m_value, row.value) << debug;
        ASSERT_STREQ(dstr_get_debug_string(part), debug.c_str());
    }
    // Starts from the compiled constants in place of the registry, so the constants and the name
    // table are checked against each other.
    for (const FIRST_PART& f : first_parts()) {
        EXPECT_EQ(dstr_get_dev_part_enum_by_string(dstr_get_debug_string(f.part)).m_value, f.value);
    }
}

// Whether every letter of `code` occurs in `name` in that order.
bool letters_taken_from(const std::string& code, const std::string& name) {
    // The search for the next letter starts here and moves past each hit, so a letter of the name
    // serves once. TNL is found in TORNALII at 0, 3 and 5, while LNT fails because no N follows
    // the L.
    std::size_t at = 0;
    for (char c : code) {
        at = name.find(c, at);
        if (at == std::string::npos) return false;
        ++at;
    }
    return true;
}

bool is_family_code(const std::string& code, const std::string& family) {
    // A code has two to four letters. The lower bound also keeps out the empty code, which
    // letters_taken_from would accept.
    if (code.size() < 2 || code.size() > 4) return false;
    for (char c : code)
        if (c < 'A' || c > 'Z') return false;
    return letters_taken_from(code, family);
}

// The test for an empty string comes first, so s[0] is read when there is a character and an empty
// name gives false.
bool starts_with_digit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// Every device name follows its group of the naming scheme: the debug string
// is the family's stem followed by the size (variant and two-digit number, or
// the die of the named devices); the user string is the debug string (110
// devices) or a family code taken from the family's debug name, a dash and
// the size; the engineering-sample aliases append "-ES", "-ES2", "-ES3".
TEST(EnumtextDevices, NamesFollowTheScheme) {
    // Accepts two digits with an optional variant in front, such as 04 or GX04.
    const std::regex size_number("^(E|GX|GT|SX|SE|ST|GS)?[0-9]{2}$");
    // Accepts one digit with an optional R or T in front and an optional version or _40 behind,
    // such as 1, 4_V1, R1 or T2_40.
    const std::regex named_die("^[RT]?[0-9](_V[0-9]|_40)?$");
    std::map<std::string, std::string> stem_of_family;
    int same = 0;
    for (const REGISTRY_ROW& row : registry("DEV_DEVICE_ENUM").rows) {
        const std::string& debug = row.columns.at("debug");
        const std::string& user = row.columns.at("user");
        const std::string& family = row.columns.at("family");
        SCOPED_TRACE(debug);
        EXPECT_FALSE(starts_with_digit(debug));
        EXPECT_FALSE(starts_with_digit(user));
        std::string size;
        // Equal strings have no dash to mark the size, so the last two characters are taken for
        // it.
        if (user == debug) {
            ++same;
            // At least one character must be left for the stem, and substr needs a start inside
            // the string.
            ASSERT_GE(debug.size(), 3u);
            size = debug.substr(debug.size() - 2);
        } else {
            // What stands before the first dash is the family code and the rest is the size.
            const std::size_t dash = user.find('-');
            ASSERT_NE(dash, std::string::npos);
            EXPECT_TRUE(is_family_code(user.substr(0, dash), family)) << user;
            size = user.substr(dash + 1);
            // A size with a dash inside, such as 2-V1, has to become 2_V1 to match the pattern and
            // the debug string.
            std::replace(size.begin(), size.end(), '-', '_');
        }
        const bool named = family == "HARPEX" || family == "QVR";
        EXPECT_TRUE(std::regex_match(size, named ? named_die : size_number)) << size;
        // Makes sure that the stem is not empty and that the subtraction in the next check cannot
        // wrap below zero.
        ASSERT_GT(debug.size(), size.size());
        ASSERT_EQ(debug.compare(debug.size() - size.size(), size.size(), size), 0) << user;
        const std::string stem = debug.substr(0, debug.size() - size.size());
        // emplace keeps the stem of the family's first device and returns it for later ones, so
        // each device is compared with the first.
        EXPECT_EQ(stem_of_family.emplace(family, stem).first->second, stem) << "one stem per family";
        // Indexed by alias position: a device with two aliases must have -ES and then -ES2. The
        // bound of 3 keeps the index inside the array.
        const char* const sample_suffix[] = {"-ES", "-ES2", "-ES3"};
        ASSERT_LE(row.aliases.size(), 3u);
        for (std::size_t i = 0; i < row.aliases.size(); ++i) EXPECT_EQ(row.aliases[i], user + sample_suffix[i]);
    }
    // The other 410 devices of the 520 have a user string of their own.
    EXPECT_EQ(same, 110);
}

// Every part name follows its group of the naming scheme and spells the
// package, pin count, temperature and speed grade of its row: the device
// debug string, package with pins and grade joined by underscores where the
// user and debug strings coincide (3787 parts), else the device user string,
// a segment of the part's own family where it is built on another family's
// device, package with pins and grade joined by dashes, the debug string the
// same with underscores. Lead-free aliases append "-LF". Each family with more
// than one part comes in two to four speed grades, and each with more than
// two in more than one temperature grade.
TEST(EnumtextParts, NamesFollowTheScheme) {
    // The letter stands before the speed grade: COMMERCIAL with speed 2 gives C2.
    const std::map<std::string, std::string> temperature_letter = {
        {"COMMERCIAL", "C"}, {"INDUSTRIAL", "I"}, {"EXTENDED", "E"}, {"AUTOMOTIVE", "A"}, {"MILITARY", "M"}};
    // Pointers into the cached registry table, keyed by the name that the part rows use for their
    // device.
    std::map<std::string, const REGISTRY_ROW*> device;
    for (const REGISTRY_ROW& row : registry("DEV_DEVICE_ENUM").rows) device[row.columns.at("debug")] = &row;
    std::map<std::string, std::set<std::string>> speeds, temperatures;
    std::map<std::string, int> count;
    int same = 0, dashed = 0, lead_free = 0;
    for (const REGISTRY_ROW& row : registry("DEV_PART_ENUM").rows) {
        const std::string& debug = row.columns.at("debug");
        const std::string& user = row.columns.at("user");
        const std::string& family = row.columns.at("family");
        const std::string& speed = row.columns.at("speed_grade");
        SCOPED_TRACE(user);
        EXPECT_FALSE(starts_with_digit(debug));
        EXPECT_FALSE(starts_with_digit(user));
        // The registry's cells must be names that the translator knows, so a misspelt speed grade
        // or package is caught here.
        ASSERT_TRUE(dstr_exists_dev_speed_enum_by_string(speed.c_str()));
        ASSERT_TRUE(dstr_exists_dev_pkg_enum_by_string(row.columns.at("package").c_str()));
        // Checked first because the at() calls below would throw on an unknown temperature or
        // device.
        ASSERT_EQ(1u, temperature_letter.count(row.columns.at("temperature")));
        ASSERT_EQ(1u, device.count(row.columns.at("device")));
        const REGISTRY_ROW& dev = *device.at(row.columns.at("device"));
        // FBGA with 1152 pins becomes FBGA1152.
        const std::string package = row.columns.at("package") + row.columns.at("pin_count");
        const std::string grade = temperature_letter.at(row.columns.at("temperature")) + speed;
        if (user == debug) {
            ++same;
            EXPECT_EQ(debug, dev.columns.at("debug") + "_" + package + "_" + grade);
        } else {
            ++dashed;
            // Collects what stands before the package. It gains a segment when the part belongs to
            // another family than its device.
            std::string head = dev.columns.at("user") + "-";
            if (dev.columns.at("family") != family) {
                // The segment runs from the end of the device name to the next dash. In the
                // constant DEV_PART_PRK_01_MRV_FBGA1152_C2, listed for MURVANE, it is MRV, whose
                // letters occur in that order in the family name.
                const std::size_t end = user.find('-', head.size());
                ASSERT_NE(end, std::string::npos);
                ASSERT_EQ(user.compare(0, head.size(), head), 0);
                const std::string segment = user.substr(head.size(), end - head.size());
                EXPECT_TRUE(is_family_code(segment, family)) << segment;
                head += segment + "-";
            }
            // A segment was read out of the name itself, so what this comparison proves is the
            // rest: device, package and grade.
            EXPECT_EQ(user, head + package + "-" + grade);
            std::string underscored = user;
            std::replace(underscored.begin(), underscored.end(), '-', '_');
            EXPECT_EQ(debug, underscored);
        }
        ASSERT_LE(row.aliases.size(), 1u);
        if (!row.aliases.empty()) {
            ++lead_free;
            EXPECT_EQ(row.aliases[0], user + "-LF");
        }
        speeds[family].insert(speed);
        temperatures[family].insert(row.columns.at("temperature"));
        ++count[family];
    }
    // 3787 and 5216 add up to the 9003 parts, and 1634 is also the alias count that KeyCounts
    // expects.
    EXPECT_EQ(same, 3787);
    EXPECT_EQ(dashed, 5216);
    EXPECT_EQ(lead_free, 1634);
    for (const auto& f : count) {
        // A family with one part cannot show two grades, such as DEV_FAMILY_SOC_SERIES_V, which
        // owns part 5050 alone.
        if (f.second < 2) continue;
        SCOPED_TRACE(f.first);
        EXPECT_GE(speeds[f.first].size(), 2u);
        EXPECT_LE(speeds[f.first].size(), 4u);
        // Families of exactly two parts are exempt, such as DEV_FAMILY_EMBEDDED_PROCESSOR, which
        // owns 3816 and 3817.
        if (f.second > 2) {
            EXPECT_GE(temperatures[f.first].size(), 2u);
        }
    }
}

// ---- when the translator is built ------------------------------------------------

// The validity tests are comparisons: they build nothing.  Every other
// function, value-to-string ones included, builds all hashes at once.
TEST(EnumtextBuild, ValidityTestsBuildNothing) {
    // The test holds if nothing has used the translator earlier in the process, because the growth
    // measured below happens at the first build and not again.
    const long before = mem_live_allocation_count();
    for (const ENUM_API& api : apis()) {
        // Values inside and outside the range are tried, so neither answer may leave an allocation
        // behind.
        for (int v : {-1, 0, 1, api.n, api.n + 1}) api.is_valid(v);
    }
    EXPECT_EQ(mem_live_allocation_count(), before);
    // The first call that needs strings. It asks for an edge name, yet the growth checked below
    // exceeds the 15853 keys of the part hash.
    EXPECT_STREQ(dstr_get_debug_string(DEV_EDGE_TOP), "TOP");
    const long built = mem_live_allocation_count();
    EXPECT_GT(built - before, 15853);
    // Later lookups of every kind allocate nothing that stays.
    EXPECT_EQ(dstr_get_dev_part_enum_by_string(dstr_get_debug_string(DEV_PART_ENUM(9003))).m_value, 9003);
    EXPECT_TRUE(dstr_exists_dev_family_enum_by_string("veltor v"));
    EXPECT_EQ(mem_live_allocation_count(), built);
}

// A failed lookup in a small enumeration must build everything as well. Like the test above, it
// needs a translator that is not yet built, so the two need separate processes.
TEST(EnumtextBuild, FirstLookupOfAnyKindBuilds) {
    const long before = mem_live_allocation_count();
    EXPECT_FALSE(dstr_exists_dev_pkg_enum_by_string("no package"));
    EXPECT_GT(mem_live_allocation_count() - before, 15853);
}

}  // namespace
