// blockenumtext: the key names of every key enumeration read back through
// the lookups, the counts, the pinned names, and the named values.
#include <gtest/gtest.h>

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
};

TEST(Blockenumtext, EnumerationsAndCounts) {
    std::map<std::string, int> found;
    for (int i = 0; i < astr_key_enumeration_count(); ++i) {
        const ASTR_KEY_TABLE* t = astr_key_enumeration(i);
        found[astr_key_table_name(t)] = astr_key_table_count(t);
    }
    EXPECT_EQ(found, k_counts);
    EXPECT_EQ(k_counts.size(), 63u);  // 62 key enumerations and the hard-cell fields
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
        std::string kind;
        for (const char* k : {"2D_INT", "VEC_INT", "VEC_DOUBLE", "VEC_STRING", "STRING_HASH", "BOOL", "INT", "ENUM",
                              "STRING"}) {
            if (e.find(std::string("_") + k + "_DATA_ENUM") != std::string::npos) {
                kind = k;
                break;
            }
        }
        std::set<std::string> upper;
        for (int key = 0; key < t->count; ++key) {
            const std::string name = astr_key_name(*t, key);
            ASSERT_FALSE(name.empty()) << e << " " << key;
            if (!kind.empty()) {
                EXPECT_EQ(name.rfind(kind + "_", 0), 0u) << e << " " << name;
            }
            EXPECT_EQ(astr_find_key(*t, name.c_str()), key) << e << " " << name;
            std::string u = name;
            for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_TRUE(upper.insert(u).second) << e << " " << name;
        }
        EXPECT_EQ(astr_find_key(*t, "NOT_A_KEY"), -1);
        EXPECT_EQ(std::string(astr_key_name(*t, t->count)), "");
        EXPECT_EQ(std::string(astr_key_name(*t, -1)), "");
    }
}

// The generated per-enumeration functions, for a few enumerations and the
// pinned names.
TEST(Blockenumtext, GeneratedLookupsAndPinnedNames) {
    struct CASE {
        const char* name;
        bool exists;
        int key;
        const char* debug;
    };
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
        EXPECT_EQ(std::string(c.debug), c.name);
    }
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
    EXPECT_EQ(astr_get_dev_pad_info_int_data_enum_by_string("nope"), -1);
    EXPECT_FALSE(astr_exists_dev_basic_info_bool_data_enum_by_string(""));
}

TEST(Blockenumtext, ValueTypesOfTheHardCellFields) {
    // GEN_TYPE_ENUM: 0 BOOL, 5 INT, 6 UINT, 8 ENUM_IFACE, 11 QWORD, 12 STL_STRING.
    const std::map<int, int> pinned = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {10, 5}, {11, 5},
                                       {14, 11}, {15, 12}, {16, 12}, {17, 12}};
    for (const auto& p : pinned)
        EXPECT_EQ(astr_get_enum_value_type(static_cast<DEV_KP_FIELD_ENUM>(p.first)), p.second) << p.first;
    EXPECT_EQ(astr_get_enum_value_type(DEV_KP_FIELD_INT_FIELD_18), 8);
    EXPECT_EQ(astr_get_enum_value_type(static_cast<DEV_KP_FIELD_ENUM>(26)), -1);
    EXPECT_EQ(astr_get_enum_value_type(DEV_BASIC_INFO_2D_INT_KEY_000), 17);
}

// Every named value of every key: the name gives the value back at its
// place, the debug string of the value is the name.
TEST(Blockenumtext, EveryValueNameRoundTrips) {
    int named = 0;
    for (int i = 0; i < astr_key_enumeration_count(); ++i) {
        const ASTR_KEY_TABLE* t = astr_key_enumeration(i);
        for (int r = 0; r < t->rule_count; ++r) {
            const ASTR_VALUE_RULE& rule = t->rules[r];
            const int column = rule.position == '*' ? ASTR_ANY : rule.at;
            for (int v = 0; v < rule.set->count; ++v) {
                const char* name = rule.set->names[v];
                int value = -2;
                EXPECT_TRUE(astr_value_by_name(*t, rule.key, 0, column, name, &value)) << name;
                EXPECT_EQ(value, v) << name;
                MEM_STRING text;
                astr_value_text(*t, rule.key, 0, column, v, false, &text);
                EXPECT_EQ(std::string(text.c_str()), name);
                ++named;
            }
        }
    }
    // ... and the port types of portstrings, which name the port-type keys.
    EXPECT_EQ(named, 62 + 5 + 4 + 73 + DB_INPUT_TYPE_COUNT + DB_OUTPUT_TYPE_COUNT);
}

TEST(Blockenumtext, EnumDataFunctionsByShape) {
    MEM_STRING text;
    // One-value form: the name, or the decimal number.
    EXPECT_TRUE(astr_exists_enum_data_by_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_000, "VCCERAM"));
    EXPECT_EQ(astr_get_enum_data_by_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_000, "VCCERAM"), 61);
    EXPECT_FALSE(astr_exists_enum_data_by_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_001, "VCCERAM"));
    astr_get_enum_data_debug_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_001, 4, &text);
    EXPECT_EQ(std::string(text.c_str()), "HSSI");
    astr_get_enum_data_debug_string(DEV_POWER_SUPPLY_DESC_ENUM_KEY_001, 5, &text);
    EXPECT_EQ(std::string(text.c_str()), "5");
    astr_get_enum_data_debug_string(DEV_BASIC_INFO_INT_KEY_000, -12, &text);
    EXPECT_EQ(std::string(text.c_str()), "-12");
    EXPECT_FALSE(astr_exists_enum_data_by_string(DEV_BASIC_INFO_INT_KEY_000, "VCC"));
    // 2D form: by column; empty text where there is no name.
    EXPECT_TRUE(astr_exists_enum_data_by_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 5, 0, "VCC_SUPPLY_72"));
    EXPECT_EQ(astr_get_enum_data_by_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 5, 0, "VCC_SUPPLY_72"), 72);
    EXPECT_FALSE(astr_exists_enum_data_by_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 0, 1, "VCC"));
    astr_get_enum_data_debug_string(DEV_ELEMENT_DESC_2D_INT_KEY_032, 0, 1, 3, &text);
    EXPECT_EQ(std::string(text.c_str()), "");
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

TEST(Blockenumtext, PowerSupplies) {
    EXPECT_EQ(DEV_POWER_SUPPLY_MAX, 73);
    EXPECT_EQ(DEV_POWER_SUPPLY_INVALID, -1);
    for (int s = 0; s < DEV_POWER_SUPPLY_MAX; ++s) {
        const DEV_POWER_SUPPLY_ENUM supply = static_cast<DEV_POWER_SUPPLY_ENUM>(s);
        const std::string name = astr_get_debug_string(supply);
        EXPECT_TRUE(astr_exists_dev_power_supply_enum_by_string(name.c_str()));
        EXPECT_EQ(astr_get_dev_power_supply_enum_by_string(name.c_str()), s);
        EXPECT_EQ(std::string(astr_get_user_string(supply)), name);
    }
    EXPECT_EQ(std::string(astr_get_debug_string(DEV_POWER_SUPPLY_VCCIO)), "VCCIO");
    EXPECT_EQ(astr_get_dev_power_supply_enum_by_string("NOT_A_SUPPLY"), DEV_POWER_SUPPLY_INVALID);
    EXPECT_EQ(std::string(astr_get_debug_string(DEV_POWER_SUPPLY_INVALID)), "");
}

// The power settings of a routing tile: the numbers the delay model indexes
// by, and both texts read back.
TEST(Blockenumtext, PowerTileSettings) {
    EXPECT_EQ(CDB_PWR_TILE_SETTING_MAX_SETTING, 0);
    EXPECT_EQ(CDB_PWR_TILE_SETTING_LOW_POWER, 1);
    EXPECT_EQ(CDB_PWR_TILE_SETTING_MAX, 2);
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
        const CDB_PWR_TILE_SETTING_ENUM setting = static_cast<CDB_PWR_TILE_SETTING_ENUM>(s);
        const std::string name = astr_get_debug_string(setting);
        EXPECT_TRUE(astr_exists_cdb_pwr_tile_setting_enum_by_string(name.c_str())) << s;
        EXPECT_EQ(astr_get_cdb_pwr_tile_setting_enum_by_string(name.c_str()), setting);
        EXPECT_STRNE(astr_get_user_string(setting), "");
    }
    EXPECT_FALSE(astr_exists_cdb_pwr_tile_setting_enum_by_string("max_setting"));
    EXPECT_EQ(astr_get_cdb_pwr_tile_setting_enum_by_string("2"), CDB_PWR_TILE_SETTING_INVALID);
    EXPECT_STREQ(astr_get_debug_string(CDB_PWR_TILE_SETTING_MAX), "");
}

}  // namespace
