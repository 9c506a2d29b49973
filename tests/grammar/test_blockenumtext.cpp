// blockenumtext: the key names of every key enumeration read back through
// the lookups, the counts, the pinned names, and the named values.
#include <gtest/gtest.h>

#include <cctype>

#include <map>
#include <set>
#include <string>

#include "astr_engine.h"
#include "blockenumtext.h"
#include "dbs_port_types_auto.h"

namespace {

// Counts of the key enumerations.
const std::map<std::string, int> k_counts = {
    {"DEV_BASIC_INFO_BOOL_DATA_ENUM", 162},        {"DEV_BASIC_INFO_INT_DATA_ENUM", 89},
    {"DEV_BASIC_INFO_ENUM_DATA_ENUM", 6},          {"DEV_BASIC_INFO_STRING_DATA_ENUM", 28},
    {"DEV_BASIC_INFO_2D_INT_DATA_ENUM", 26},       {"DEV_LOCATION_DESC_BOOL_DATA_ENUM", 3},
    {"DEV_LOCATION_DESC_INT_DATA_ENUM", 6},        {"DEV_LOCATION_DESC_STRING_DATA_ENUM", 7},
    {"DEV_PORT_DESC_BOOL_DATA_ENUM", 2},           {"DEV_PORT_DESC_INT_DATA_ENUM", 6},
    {"DEV_PORT_DESC_STRING_DATA_ENUM", 3},         {"DEV_ELEMENT_DESC_BOOL_DATA_ENUM", 47},
    {"DEV_ELEMENT_DESC_INT_DATA_ENUM", 29},        {"DEV_ELEMENT_DESC_STRING_DATA_ENUM", 10},
    {"DEV_ELEMENT_DESC_2D_INT_DATA_ENUM", 35},     {"DEV_PART_INFO_BOOL_DATA_ENUM", 4},
    {"DEV_PART_INFO_INT_DATA_ENUM", 4},            {"DEV_PART_INFO_ENUM_DATA_ENUM", 1},
    {"DEV_PART_INFO_STRING_DATA_ENUM", 2},         {"DEV_PART_INFO_2D_INT_DATA_ENUM", 4},
    {"DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM", 7},   {"DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM", 5},
    {"DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM", 2},   {"DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM", 5},
    {"DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM", 8}, {"DEV_PAD_INFO_BOOL_DATA_ENUM", 25},
    {"DEV_PAD_INFO_INT_DATA_ENUM", 27},            {"DEV_PAD_INFO_STRING_DATA_ENUM", 10},
    {"DEV_PAD_INFO_2D_INT_DATA_ENUM", 13},         {"DEV_PAD_INFO_VEC_INT_DATA_ENUM", 4},
    {"DEV_PAD_INFO_VEC_STRING_DATA_ENUM", 5},      {"DEV_PAD_BOOL_DATA_ENUM", 155},
    {"DEV_PAD_INT_DATA_ENUM", 53},                 {"DEV_PAD_STRING_DATA_ENUM", 20},
    {"DEV_PAD_2D_INT_DATA_ENUM", 10},              {"DEV_PAD_STRING_HASH_DATA_ENUM", 4},
    {"DEV_IO_STANDARD_DESC_BOOL_DATA_ENUM", 46},   {"DEV_IO_STANDARD_DESC_INT_DATA_ENUM", 32},
    {"DEV_IO_STANDARD_DESC_STRING_DATA_ENUM", 27}, {"DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM", 19},
    {"DEV_IO_RULE_BOOL_DATA_ENUM", 3},             {"DEV_IO_RULE_INT_DATA_ENUM", 5},
    {"DEV_IO_RULE_STRING_DATA_ENUM", 3},           {"DEV_PKG_INFO_BOOL_DATA_ENUM", 18},
    {"DEV_PKG_INFO_INT_DATA_ENUM", 19},            {"DEV_PKG_INFO_STRING_DATA_ENUM", 10},
    {"DEV_PKG_INFO_2D_INT_DATA_ENUM", 11},         {"DEV_PKG_INFO_VEC_INT_DATA_ENUM", 4},
    {"DEV_PKG_INFO_VEC_DOUBLE_DATA_ENUM", 5},      {"DEV_PIN_BOOL_DATA_ENUM", 46},
    {"DEV_PIN_INT_DATA_ENUM", 24},                 {"DEV_PIN_STRING_DATA_ENUM", 12},
    {"DEV_PIN_VEC_INT_DATA_ENUM", 7},              {"DEV_PIN_STRING_HASH_DATA_ENUM", 4},
    {"DEV_ROUTING_GLOBAL_INT_DATA_ENUM", 7},       {"DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM", 2},
    {"DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM", 6}, {"DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM", 30},
    {"DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM", 6}, {"DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM", 15},
    {"DEV_PASS_TREE_DESC_INT_DATA_ENUM", 5},       {"DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM", 2},
    {"DEV_KP_FIELD_ENUM", 26},
    // The cell-parameter keys (their counts are ours; they reach past every
    // key number that other code uses).
    {"CGA_BOOL_DATA_ENUM", 800},                   {"CGA_INT_DATA_ENUM", 600},
    {"CGA_ENUM_DATA_ENUM", 8600},                  {"CGA_TIME_DATA_ENUM", 64},
};

// Ties three things together: the tables the library lists at run time, the hand-kept k_counts
// above, and the _MAX enumerators of the generated header. Adding a key to an enumeration means
// changing its number in k_counts too, or this test fails.
TEST(Blockenumtext, EnumerationsAndCounts) {
    std::map<std::string, int> found;
    for (int i = 0; i < astr_key_enumeration_count(); ++i) {
        const ASTR_KEY_TABLE* t = astr_key_enumeration(i);
        // Keyed by table name, so the order in which the library lists its tables does not matter.
        found[astr_key_table_name(t)] = astr_key_table_count(t);
    }
    // Comparing whole maps catches a missing table and an unexpected one as well as a wrong count.
    EXPECT_EQ(found, k_counts);
    // A check on the expected table itself: 62 + 1 + 4 = 67 entries. A new enumeration needs both
    // a new entry and a new total here.
    EXPECT_EQ(k_counts.size(), 67u);  // 62 key enumerations, the hard-cell fields, 4 cell-parameter kinds
    // The enumerator must agree with the table's count as well: 162 is also the k_counts entry for
    // this enumeration. Code that sizes arrays or ends loops with _MAX relies on the two being
    // equal.
    EXPECT_EQ(DEV_BASIC_INFO_BOOL_DATA_MAX, 162);
    EXPECT_EQ(DEV_PAD_INFO_VEC_STRING_DATA_MAX, 5);
    EXPECT_EQ(DEV_KP_FIELD_MAX, 26);
    EXPECT_EQ(DEV_KP_FIELD_BEGIN, 0);
}

// Every key name begins with its kind, is unique (also ignoring case) and is
// found again by the table's lookup.
TEST(Blockenumtext, EveryKeyNameReadsBack) {
    for (int i = 0; i < astr_key_enumeration_count(); ++i) {
        const ASTR_KEY_TABLE* t = astr_key_enumeration(i);
        const std::string e = astr_key_table_name(t);
        std::string kind;  // the device-file keys begin with their kind
        // The longer kinds must come before the short ones they end in. DEV_PIN_VEC_INT_DATA_ENUM
        // contains both "_VEC_INT_DATA_ENUM" and "_INT_DATA_ENUM"; with INT tried first, the kind
        // would come out as INT and the prefix check below would fail for its VEC_INT keys. The
        // same holds for 2D_INT before INT and VEC_STRING before STRING.
        for (const char* k : {"2D_INT", "VEC_INT", "VEC_DOUBLE", "VEC_STRING", "STRING_HASH", "BOOL", "INT", "ENUM",
                              "STRING"}) {
            // The rfind at position 0 is a starts-with test. The CGA_ tables fail it and
            // DEV_KP_FIELD_ENUM has no "_DATA_ENUM" part, so for these kind stays empty and no
            // prefix is asked of their keys.
            if (e.rfind("DEV_", 0) == 0 && e.find(std::string("_") + k + "_DATA_ENUM") != std::string::npos) {
                kind = k;
                break;
            }
        }
        // Made anew for each table: a key name has to be unique within its own enumeration only,
        // since a lookup is given the table to search.
        std::set<std::string> upper;
        for (int key = 0; key < t->count; ++key) {
            const std::string name = astr_key_name(*t, key);
            // Empty text is the answer for a key out of range, so a key inside the range must
            // never have an empty name. The assertion ends the test at the first such key.
            ASSERT_FALSE(name.empty()) << e << " " << key;
            if (!kind.empty()) {
                EXPECT_EQ(name.rfind(kind + "_", 0), 0u) << e << " " << name;
            }
            // Closes the circle from number to name to number. Two keys sharing a name would fail
            // here for at least one of them, because one name can give back only one number.
            EXPECT_EQ(astr_find_key(*t, name.c_str()), key) << e << " " << name;
            std::string u = name;
            // The cast to unsigned char is required: toupper is undefined for a negative char
            // other than EOF.
            for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // insert reports false in second when the upper-case form is already there, so two
            // names that differ only in case fail here even though the exact lookup above can tell
            // them apart.
            EXPECT_TRUE(upper.insert(u).second) << e << " " << name;
        }
        EXPECT_EQ(astr_find_key(*t, "NOT_A_KEY"), -1);
        // The first number past the end and the one below the start both have to give empty text
        // rather than a null pointer, from which a std::string must not be built.
        EXPECT_EQ(std::string(astr_key_name(*t, t->count)), "");
        EXPECT_EQ(std::string(astr_key_name(*t, -1)), "");
    }
}

// The generated per-enumeration functions, for a few enumerations and the
// pinned names.
TEST(Blockenumtext, GeneratedLookupsAndPinnedNames) {
    // One row per looked-up name. The results are computed while the array is being initialised,
    // so the loop further down only compares them.
    struct CASE {
        const char* name;
        bool exists;
        int key;
        const char* debug;
    };
    // The by-string functions carry the enumeration in their own name, while astr_get_debug_string
    // chooses it by the type of its argument. Each row therefore has to name the same enumeration
    // in its calls and in its enumerator.
    const CASE cases[] = {
        {"INT_INPUT_PORT_TYPE", astr_exists_dev_port_desc_int_data_enum_by_string("INT_INPUT_PORT_TYPE"),
         astr_get_dev_port_desc_int_data_enum_by_string("INT_INPUT_PORT_TYPE"),
         astr_get_debug_string(DEV_PORT_DESC_INT_INPUT_PORT_TYPE)},
        {"INT_OUTPUT_PORT_TYPE", astr_exists_dev_port_desc_int_data_enum_by_string("INT_OUTPUT_PORT_TYPE"),
         astr_get_dev_port_desc_int_data_enum_by_string("INT_OUTPUT_PORT_TYPE"),
         astr_get_debug_string(DEV_PORT_DESC_INT_OUTPUT_PORT_TYPE)},
        {"STRING_DEBUG_NAME", astr_exists_dev_port_desc_string_data_enum_by_string("STRING_DEBUG_NAME"),
         astr_get_dev_port_desc_string_data_enum_by_string("STRING_DEBUG_NAME"),
         astr_get_debug_string(DEV_PORT_DESC_STRING_DEBUG_NAME)},
        {"STRING_LOC_PREFIX", astr_exists_dev_element_desc_string_data_enum_by_string("STRING_LOC_PREFIX"),
         astr_get_dev_element_desc_string_data_enum_by_string("STRING_LOC_PREFIX"),
         astr_get_debug_string(DEV_ELEMENT_DESC_STRING_LOC_PREFIX)},
        {"INT_PAD_COUNT", astr_exists_dev_pad_info_int_data_enum_by_string("INT_PAD_COUNT"),
         astr_get_dev_pad_info_int_data_enum_by_string("INT_PAD_COUNT"),
         astr_get_debug_string(DEV_PAD_INFO_INT_PAD_COUNT)},
        {"INT_DEFAULT_IO_STANDARD", astr_exists_dev_pad_info_int_data_enum_by_string("INT_DEFAULT_IO_STANDARD"),
         astr_get_dev_pad_info_int_data_enum_by_string("INT_DEFAULT_IO_STANDARD"),
         astr_get_debug_string(DEV_PAD_INFO_INT_DEFAULT_IO_STANDARD)},
        {"STRING_INTERNAL_NAME",
         astr_exists_dev_io_standard_desc_string_data_enum_by_string("STRING_INTERNAL_NAME"),
         astr_get_dev_io_standard_desc_string_data_enum_by_string("STRING_INTERNAL_NAME"),
         astr_get_debug_string(DEV_IO_STANDARD_DESC_STRING_INTERNAL_NAME)},
        {"INT_ID", astr_exists_dev_kp_field_enum_by_string("INT_ID"), astr_get_dev_kp_field_enum_by_string("INT_ID"),
         astr_get_debug_string(DEV_KP_FIELD_INT_ID)},
        {"QWORD_LUTMASK", astr_exists_dev_kp_field_enum_by_string("QWORD_LUTMASK"),
         astr_get_dev_kp_field_enum_by_string("QWORD_LUTMASK"), astr_get_debug_string(DEV_KP_FIELD_QWORD_LUTMASK)},
    };
    for (const CASE& c : cases) {
        EXPECT_TRUE(c.exists) << c.name;
        // The enumerator's debug string is the key name without the enumeration's prefix:
        // DEV_PAD_INFO_INT_PAD_COUNT gives "INT_PAD_COUNT".
        EXPECT_EQ(std::string(c.debug), c.name);
    }
    // From here on the numbers themselves are pinned. Inserting or reordering a key shifts the
    // ones after it, which the name round trips would not notice because they only compare the
    // tables with themselves.
    EXPECT_EQ(DEV_PORT_DESC_INT_INPUT_PORT_TYPE, 0);
    EXPECT_EQ(DEV_PORT_DESC_INT_OUTPUT_PORT_TYPE, 1);
    EXPECT_EQ(DEV_PORT_DESC_STRING_DEBUG_NAME, 0);
    EXPECT_EQ(DEV_ELEMENT_DESC_STRING_LOC_PREFIX, 4);
    EXPECT_EQ(DEV_ELEMENT_DESC_2D_INT_MULTI_PURPOSE_TYPES, 29);
    EXPECT_EQ(DEV_PAD_INFO_INT_PAD_COUNT, 0);
    EXPECT_EQ(DEV_PAD_INFO_INT_DEFAULT_IO_STANDARD, 3);
    EXPECT_EQ(DEV_IO_STANDARD_DESC_STRING_INTERNAL_NAME, 0);
    EXPECT_EQ(DEV_KP_FIELD_INT_ID, 0);
    EXPECT_EQ(DEV_KP_FIELD_INT_INPUT_COUNT, 3);
    EXPECT_EQ(DEV_KP_FIELD_QWORD_LUTMASK, 14);
    EXPECT_EQ(DEV_KP_FIELD_STRING_NAME, 17);
    // Exact comparison: another case is another name.
    EXPECT_FALSE(astr_exists_dev_pad_info_int_data_enum_by_string("int_pad_count"));
    // A name that is not found gives -1, which can't be mistaken for a key because keys count from
    // 0.
    EXPECT_EQ(astr_get_dev_pad_info_int_data_enum_by_string("nope"), -1);
    EXPECT_FALSE(astr_exists_dev_basic_info_bool_data_enum_by_string(""));
}

TEST(Blockenumtext, ValueTypesOfTheHardCellFields) {
    // GEN_TYPE_ENUM: 0 BOOL, 5 INT, 6 UINT, 8 ENUM_IFACE, 11 QWORD, 12 STL_STRING.
    const std::map<int, int> pinned = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {10, 5}, {11, 5},
                                       {14, 11}, {15, 12}, {16, 12}, {17, 12}};
    // Each pair is a field number and the type code expected for it. Field 14, QWORD_LUTMASK, must
    // give 11 for QWORD, and field 17, STRING_NAME, must give 12 for STL_STRING.
    for (const auto& p : pinned)
        EXPECT_EQ(astr_get_enum_value_type(static_cast<DEV_KP_FIELD_ENUM>(p.first)), p.second) << p.first;
    // The INT_ in a field's name does not settle its value type: this one is of type 8,
    // ENUM_IFACE, whereas INT_ID is of type 5.
    EXPECT_EQ(astr_get_enum_value_type(DEV_KP_FIELD_INT_FIELD_18), 8);
    // 26 equals DEV_KP_FIELD_MAX, the first number that is no field, and has no type.
    EXPECT_EQ(astr_get_enum_value_type(static_cast<DEV_KP_FIELD_ENUM>(26)), -1);
    EXPECT_EQ(astr_get_enum_value_type(DEV_BASIC_INFO_2D_INT_KEY_000), 17);
}

// Every named value of every key: the name gives the value back at its
// place, the debug string of the value is the name.
TEST(Blockenumtext, EveryValueNameRoundTrips) {
    // Counts every name visited, so that the sum at the end fails when a rule is dropped or a
    // value set grows or shrinks. The round trip alone would still pass with names missing.
    int named = 0;
    for (int i = 0; i < astr_key_enumeration_count(); ++i) {
        const ASTR_KEY_TABLE* t = astr_key_enumeration(i);
        for (int r = 0; r < t->rule_count; ++r) {
            const ASTR_VALUE_RULE& rule = t->rules[r];
            // A rule marked '*' holds for the key whatever the column, so it is queried with
            // ASTR_ANY. Other rules name one column in at and must be queried with that column,
            // because another one may have no names or different ones.
            const int column = rule.position == '*' ? ASTR_ANY : rule.at;
            // The index into the set is the value itself, so names run without gaps from value 0,
            // and inserting a name in the middle renumbers those behind it.
            for (int v = 0; v < rule.set->count; ++v) {
                const char* name = rule.set->names[v];
                // Neither a valid value nor the -1 used for "invalid", so a lookup that succeeds
                // without writing its result is caught by the comparison below.
                int value = -2;
                EXPECT_TRUE(astr_value_by_name(*t, rule.key, 0, column, name, &value)) << name;
                EXPECT_EQ(value, v) << name;
                MEM_STRING text;
                astr_value_text(*t, rule.key, 0, column, v, false, &text);
                EXPECT_EQ(std::string(text.c_str()), name);
                // Counted per rule, not per distinct set: a set used by two rules counts twice. In
                // the expected sum a lane's pins give 12 * (8 + 2 + 3) = 156, and all terms apart
                // from the two port-type counts come to 530.
                ++named;
            }
        }
    }
    // ... and the port types of portstrings, which name the port-type keys,
    // the 3 memory ports of hard-cell field 19 and the values of the
    // enumerated cell parameters (with the pin mode, register mode and
    // alignment of each of a lane's 12 pins, the IO PLL's bandwidth and its
    // other enumerated keys: mode 3, two clock sources 6, two external
    // clocks' counter sources 10, test mux, DLL source and test bus 4 each,
    // two regulator outputs 4, the ten counters' input sources 4).
    EXPECT_EQ(named, 62 + 5 + 4 + 73 + DB_INPUT_TYPE_COUNT + DB_OUTPUT_TYPE_COUNT + 3 + 129 + 12 * (8 + 2 + 3) + 3 +
                         3 + 2 * 6 + 2 * 10 + 3 * 4 + 2 * 4 + 10 * 4);
}

// The three forms differ in how they address a value: by key alone, by key with row and column, or
// by key with an index. They also differ for a value without a name: the first falls back to the
// number, the other two give empty text.
TEST(Blockenumtext, EnumDataFunctionsByShape) {
    // One string serves all the calls, which also shows that each call replaces the old text:
    // "HSSI" is followed by exactly "5".
    MEM_STRING text;
    // One-value form: the name, or the decimal number.
    EXPECT_TRUE(astr_exists_enum_data_by_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_000, "VCCERAM"));
    EXPECT_EQ(astr_get_enum_data_by_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_000, "VCCERAM"), 61);
    // Names belong to a key, not to the whole enumeration: the name just found under KEY_000 is
    // unknown under KEY_001.
    EXPECT_FALSE(astr_exists_enum_data_by_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_001, "VCCERAM"));
    astr_get_enum_data_debug_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_001, 4, &text);
    EXPECT_EQ(std::string(text.c_str()), "HSSI");
    // Value 4 of this key has a name and 5 has none, so 5 comes back as its decimal text.
    astr_get_enum_data_debug_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_001, 5, &text);
    EXPECT_EQ(std::string(text.c_str()), "5");
    // The number fallback keeps the sign, for a key that has no named values at all.
    astr_get_enum_data_debug_string(DEV_BASIC_INFO_INT_KEY_000, -12, &text);
    EXPECT_EQ(std::string(text.c_str()), "-12");
    EXPECT_FALSE(astr_exists_enum_data_by_string(DEV_BASIC_INFO_INT_KEY_000, "VCC"));
    // 2D form: by column; empty text where there is no name.
    EXPECT_TRUE(astr_exists_enum_data_by_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 5, 0, "VCC_SUPPLY_72"));
    EXPECT_EQ(astr_get_enum_data_by_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 5, 0, "VCC_SUPPLY_72"), 72);
    // Column 0 of this key has names and column 1 has none, so neither the lookup here nor the
    // text for value 3 below finds anything.
    EXPECT_FALSE(astr_exists_enum_data_by_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 0, 1, "VCC"));
    astr_get_enum_data_debug_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 0, 1, 3, &text);
    EXPECT_EQ(std::string(text.c_str()), "");
    // Column 0 does have names, but 73 is not among its values. The result is empty text, not "73"
    // as the one-value form would give. The row, 3 here and 5 above, makes no difference to which
    // names apply.
    astr_get_enum_data_debug_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 3, 0, 73, &text);
    EXPECT_EQ(std::string(text.c_str()), "");
    astr_get_enum_data_debug_string(DEV_POWER_SUPPLY_DESC_2D_INT_KEY_004, 0, 0, 0, &text);
    EXPECT_EQ(std::string(text.c_str()), "POWER_OFF_OPPORTUNISTICALLY");
    // Index form: no VEC_INT key has names.
    EXPECT_FALSE(astr_exists_enum_data_by_string(DEV_PIN_VEC_INT_KEY_000, 0, "VCC"));
    astr_get_enum_data_debug_string(DEV_PIN_VEC_INT_KEY_000, 0, 3, &text);
    EXPECT_EQ(std::string(text.c_str()), "");
    // A null string is ignored.
    astr_get_enum_data_debug_string(DEV_BASIC_INFO_INT_KEY_000, 1, nullptr);
}

// The supplies are an enumeration of values rather than keys, so they have lookups of their own
// and do not appear in k_counts.
TEST(Blockenumtext, PowerSupplies) {
    EXPECT_EQ(DEV_POWER_SUPPLY_MAX, 73);
    EXPECT_EQ(DEV_POWER_SUPPLY_INVALID, -1);
    for (int s = 0; s < DEV_POWER_SUPPLY_MAX; ++s) {
        const DEV_POWER_SUPPLY_ENUM supply = static_cast<DEV_POWER_SUPPLY_ENUM>(s);
        const std::string name = astr_get_debug_string(supply);
        EXPECT_TRUE(astr_exists_dev_power_supply_enum_by_string(name.c_str()));
        EXPECT_EQ(astr_get_dev_power_supply_enum_by_string(name.c_str()), s);
        // For supplies the user text is the same as the debug name, so a change to one has to be
        // made in the other as well.
        EXPECT_EQ(std::string(astr_get_user_string(supply)), name);
    }
    EXPECT_EQ(std::string(astr_get_debug_string(DEV_POWER_SUPPLY_VCCIO)), "VCCIO");
    EXPECT_EQ(astr_get_dev_power_supply_enum_by_string("NOT_A_SUPPLY"), DEV_POWER_SUPPLY_INVALID);
    // The invalid value has empty text and not "-1", so it can't be read back as a supply.
    EXPECT_EQ(std::string(astr_get_debug_string(DEV_POWER_SUPPLY_INVALID)), "");
}

// Cell-parameter keys: the numbers other code reads them by, their names
// both ways, -1 for a name of no key.
TEST(Blockenumtext, CellParameterKeys) {
    // These numbers are fixed because other code uses them directly. A parameter may be added, but
    // an existing one must keep its number.
    EXPECT_EQ(CGA_INT_DATA_WIDTH, 38);
    EXPECT_EQ(CGA_INT_BITSLIP_ROLLOVER, 516);
    EXPECT_EQ(CGA_INT_LOOPBACK_MODE, 517);
    EXPECT_EQ(CGA_ENUM_OPERATION_MODE, 131);
    EXPECT_EQ(CGA_ENUM_SERIALIZER_MODE, 8539);
    EXPECT_EQ(CGA_BOOL_UIB_LOOPBACK, 546);
    EXPECT_EQ(CGA_BOOL_DDR4_PREAMBLE, 710);
    // The fixed names of the serializer's integer parameters.
    EXPECT_STREQ(astr_get_debug_string(CGA_INT_DATA_WIDTH), "data_width");
    EXPECT_STREQ(astr_get_debug_string(CGA_INT_BITSLIP_ROLLOVER), "bitslip_rollover");
    EXPECT_STREQ(astr_get_debug_string(CGA_INT_LOOPBACK_MODE), "loopback_mode");
    // Both coefficient sets, coefficients 0..7.
    const int set_a[] = {360, 364, 357, 367, 354, 362, 358, 356};
    const int set_b[] = {353, 361, 359, 366, 368, 363, 355, 365};
    // The index is the coefficient and the entry its key number. The numbers follow no order,
    // coef_a_0 being 360 and coef_a_1 364, so they can't be computed from a base. Together the two
    // sets fill 353 to 368 without a gap or a repeat.
    for (int i = 0; i < 8; ++i) {
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str is valid throughout the lookup.
        EXPECT_EQ(astr_get_cga_int_data_enum_by_string(("coef_a_" + std::to_string(i)).c_str()), set_a[i]);
        EXPECT_EQ(astr_get_cga_int_data_enum_by_string(("coef_b_" + std::to_string(i)).c_str()), set_b[i]);
    }
    // Each kind: every key's name reads back; an unknown name is invalid.
    // A time key's debug name is "TIME_" and its name in capitals.
    for (int k = 0; k < CGA_TIME_DATA_MAX; ++k) {
        const std::string debug = astr_get_debug_string(static_cast<CGA_TIME_DATA_ENUM>(k));
        // Has to be an assertion that stops the test: substr(5) below throws if the text is
        // shorter than the prefix.
        ASSERT_EQ(debug.compare(0, 5, "TIME_"), 0) << debug;
        std::string name = debug.substr(5);
        // The lookup takes the parameter's own lower-case name without the prefix, and compares
        // exactly, so both the prefix and the capitals must be undone first.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(astr_get_cga_time_data_enum_by_string(name.c_str()), k) << name;
    }
    EXPECT_STREQ(astr_get_debug_string(static_cast<CGA_TIME_DATA_ENUM>(CGA_TIME_DATA_MAX)), "");
    EXPECT_TRUE(astr_exists_cga_bool_data_enum_by_string("power_up_dont_care"));
    EXPECT_EQ(astr_get_cga_bool_data_enum_by_string("power_up_dont_care"), 230);
    EXPECT_EQ(astr_get_cga_enum_data_enum_by_string("no_such_parameter"), CGA_ENUM_DATA_INVALID);
    // The same name in lower case is key 230 just above; in capitals it is no key at all.
    EXPECT_EQ(astr_get_cga_bool_data_enum_by_string("POWER_UP_DONT_CARE"), CGA_BOOL_DATA_INVALID);
    EXPECT_EQ(astr_get_cga_int_data_enum_by_string(""), CGA_INT_DATA_INVALID);
    // Each kind is searched separately: "data_width" is an integer parameter and therefore unknown
    // among the time parameters.
    EXPECT_FALSE(astr_exists_cga_time_data_enum_by_string("data_width"));
    EXPECT_STREQ(astr_get_debug_string(static_cast<CGA_ENUM_DATA_ENUM>(CGA_ENUM_DATA_MAX)), "");
    EXPECT_STREQ(astr_get_debug_string(CGA_ENUM_DATA_INVALID), "");
}

// The value texts of enumerated cell parameters that other code compares
// with fixed texts; a key without named values gives the number.
TEST(Blockenumtext, EnumeratedParameterValueTexts) {
    struct CASE {
        int key;
        int value;
        const char* text;
    };
    // Keys are given by number, as most have no enumerator used here. The last rows cover values
    // without a name: key 8579 has names for 0 to 3, so 4 gives "4", and key 131 gives "17" and
    // "-1" for values outside its names.
    const CASE cases[] = {
        {27, 0, "A"}, {27, 1, "B"}, {28, 1, "B"},
        {81, 0, "NO_RESET"}, {81, 1, "CLEAR"}, {82, 2, "PRESET"},
        {131, 2, "M18X18_FULL"}, {131, 5, "M18X18_SYSTOLIC"}, {131, 9, "M27X27"},
        {188, 0, "QDR"}, {188, 4, "MUX_BYPASS_INV"}, {189, 1, "QDR_RF"}, {189, 5, "MUX_BYPASS"},
        {191, 0, "EXT_CLK"}, {191, 1, "CLK0"}, {194, 1, "HIGH_STRENGTH"}, {195, 0, "NONE"}, {195, 1, "ENA0"},
        {8481, 0, "OUT_RATE_FULL"}, {8481, 2, "OUT_RATE_1_4"}, {8482, 1, "IN_RATE_1_2"},
        {8509, 0, "CRC_DQ0_PIN0"}, {8517, 0, "CRC_DQ8_PIN0"}, {8519, 0, "CRC_DISABLE"}, {8508, 0, "DBI_DISABLE"},
        {8507, 0, "DBI_DQ0"}, {8518, 1, "X8_MODE"},
        {8532, 0, "VREF_EXT"}, {8532, 2, "VREF_INT_CAL_RANGE_2"}, {8533, 4, "VCCN_0_7"}, {8533, 5, "VCCN_0_75"},
        {8539, 0, "TX_MODE"}, {8539, 1, "DPA_MODE_FIFO"}, {8539, 3, "DPA_MODE_CDR"}, {8539, 4, "NON_DPA_MODE"},
        // The IO PLL's enumerated keys past the former count keep their value names.
        {8540, 2, "HIGH"}, {8560, 1, "IOPLL_COMPENSATED"}, {8562, 4, "CORECLKIN"}, {8564, 9, "EXTCLK_OFF"},
        {8567, 3, "ATB_VCCR"}, {8569, 0, "VREG_NOMINAL"}, {8570, 1, "CNT_IN_CASCADE"}, {8579, 3, "CNT_IN_VSS"},
        {8579, 4, "4"},
        {103, 1, "1"}, {131, 17, "17"}, {131, -1, "-1"},
    };
    for (const CASE& c : cases) {
        const CGA_ENUM_DATA_ENUM key = static_cast<CGA_ENUM_DATA_ENUM>(c.key);
        MEM_STRING text;
        astr_get_enum_data_debug_string(key, c.value, &text);
        EXPECT_EQ(std::string(text.c_str()), c.text) << c.key << " " << c.value;
        // Only real names are looked up in reverse. A fallback text starts with a digit or a minus
        // sign, so {131, 17, "17"} is skipped while {8579, 3, "CNT_IN_VSS"} must give 3 again.
        if (c.value >= 0 && std::isalpha(static_cast<unsigned char>(c.text[0]))) {
            EXPECT_EQ(astr_get_enum_data_by_string(key, c.text), c.value) << c.text;
        }
    }
    // "QDR_RF" is value 1 of key 189, yet it is not a value of this key.
    EXPECT_FALSE(astr_exists_enum_data_by_string(CGA_ENUM_WRITE_MODE, "QDR_RF"));
    // The clock selects of the MAC registers and the RAM ports by value.
    EXPECT_STREQ(astr_get_debug_string(static_cast<CDB_MAC_CLK_ENUM>(0)), "NO_CLK");
    EXPECT_STREQ(astr_get_debug_string(CDB_MAC_CLK_CLK2), "CLK2");
    // Value 0 means no clock, so the clocks start at 1 and the enumerator's value is not the digit
    // in its name.
    EXPECT_EQ(CDB_MAC_CLK_CLK0, 1);
    EXPECT_EQ(CDB_RAM_PORT_A, 0);
    EXPECT_EQ(CDB_RAM_PORT_B, 1);
    // Port A is 0, so zero can't stand for "no port"; -1 does.
    EXPECT_EQ(CDB_RAM_PORT_INVALID, -1);
    EXPECT_EQ(astr_get_cdb_mac_mode_enum_by_string("SP_VECTOR2"), CDB_MAC_MODE_SP_VECTOR2);
    EXPECT_EQ(astr_get_cdb_mac_mode_enum_by_string("SP_MULT_CHAIN_HACK"), CDB_MAC_MODE_INVALID);
    EXPECT_STREQ(astr_get_debug_string(CDB_UIB_READ_MODE_QDR_RF), "QDR_RF");
}

// The power settings of a routing tile: the numbers the delay model indexes
// by, and both texts read back.
TEST(Blockenumtext, PowerTileSettings) {
    // Two names that are easy to confuse: MAX_SETTING is a real setting with the value 0, while
    // CDB_PWR_TILE_SETTING_MAX is the number of settings, 2. A loop bounded by the first would
    // never run.
    EXPECT_EQ(CDB_PWR_TILE_SETTING_MAX_SETTING, 0);
    EXPECT_EQ(CDB_PWR_TILE_SETTING_LOW_POWER, 1);
    EXPECT_EQ(CDB_PWR_TILE_SETTING_MAX, 2);
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
        const CDB_PWR_TILE_SETTING_ENUM setting = static_cast<CDB_PWR_TILE_SETTING_ENUM>(s);
        const std::string name = astr_get_debug_string(setting);
        EXPECT_TRUE(astr_exists_cdb_pwr_tile_setting_enum_by_string(name.c_str())) << s;
        EXPECT_EQ(astr_get_cdb_pwr_tile_setting_enum_by_string(name.c_str()), setting);
        // Only required to be non-empty, since unlike the supplies above a setting's user text may
        // differ from its debug name. It is the debug name that the lookup reads back.
        EXPECT_STRNE(astr_get_user_string(setting), "");
    }
    EXPECT_FALSE(astr_exists_cdb_pwr_tile_setting_enum_by_string("max_setting"));
    // Lookups accept names only; a number written as text is not converted.
    EXPECT_EQ(astr_get_cdb_pwr_tile_setting_enum_by_string("2"), CDB_PWR_TILE_SETTING_INVALID);
    EXPECT_STREQ(astr_get_debug_string(CDB_PWR_TILE_SETTING_MAX), "");
}

}  // namespace
