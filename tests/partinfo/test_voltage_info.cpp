// Voltages: the millivolt table both ways, and the voltage questions about
// the supplies of part information built in memory.
#include <gtest/gtest.h>

#include <climits>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_voltage_info.h"
#include "partinfo_test_support.h"

namespace {

using pitest::add_supply;
using pitest::error_of;
using pitest::table;

// One row checks both directions when voltage is set, and only the refusal of the millivolts when
// it is 0. The 0 is free for this because no valid voltage has that number.
struct CONVERSION_CASE {
    int millivolts;
    int voltage;  // 0: no voltage has these millivolts
};

// 1099 and 1101 beside 1100 show that a lookup needs an exact match and does not round. -1, -2 and
// INT_MAX are entries of the table like the others, while their neighbours -3 and INT_MAX - 1 are
// not.
const CONVERSION_CASE k_conversions[] = {
    {0, 1},   {600, 2},       {1100, 15},          {1099, 0},  {1101, 0}, {5000, 31},
    {-1, 33}, {-2, 34},       {INT_MAX, 32},       {INT_MAX - 1, 0},      {-3, 0},
};

TEST(VoltageTable, MillivoltsBothWays) {
    for (const CONVERSION_CASE& c : k_conversions) {
        SCOPED_TRACE(c.millivolts);
        EXPECT_EQ(DEV_VOLTAGE_INFO::voltage_mv_has_enum(c.millivolts), c.voltage != 0);
        if (c.voltage != 0) {
            EXPECT_EQ(DEV_VOLTAGE_INFO::voltage_mv_to_enum(c.millivolts), static_cast<DEV_VOLTAGE_ENUM>(c.voltage));
            EXPECT_EQ(DEV_VOLTAGE_INFO::voltage_enum_to_mv(static_cast<DEV_VOLTAGE_ENUM>(c.voltage)), c.millivolts);
        } else {
            // voltage_mv_to_enum raises where voltage_mv_has_enum answers false, so a caller with
            // unchecked millivolts asks that one first.
            EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::voltage_mv_to_enum(c.millivolts); }),
                      "Unsupported DEV_VOLTAGE_ENUM value");
        }
    }
    EXPECT_STREQ(dstr_get_user_string(DEV_VOLTAGE_INFO::voltage_mv_to_enum(1100)), "1.1V");
    for (int v : {0, 35, -1})
        EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::voltage_enum_to_mv(static_cast<DEV_VOLTAGE_ENUM>(v)); }),
                  "enum_type > DEV_VOLTAGE_INVALID && enum_type < DEV_VOLTAGE_GENERIC");
    // Every voltage round-trips.
    for (int v = 1; v <= 34; ++v) {
        const auto e = static_cast<DEV_VOLTAGE_ENUM>(v);
        // This also shows that no two voltages share a millivolt value, since the way back could
        // return only one of them.
        EXPECT_EQ(dev_mv_to_voltage_enum(dev_voltage_enum_to_mv(e)), e);
    }
}

// Supplies: 0 discrete 1200/1500 fed by regions 3 and 7, option POWER_ON;
// 1 continuous at 950 without region data; 2 with both voltage items; 3
// with neither and a display name.
class SupplyQuestions : public ::testing::Test {
protected:
    // Builds a new body for each test, so no test sees another's changes. The supplies differ in
    // the data items they have, which is what the voltage questions decide by.
    void SetUp() override {
        DEV_PART_INFO_BODY* body = pitest::new_initialized_body();
        DEV_POWER_SUPPLY_DESC* discrete = add_supply(body, 0);
        // The order counts: get_voltage answers with the first entry, 1200, and the full list
        // comes back as 1200, 1500.
        discrete->set_2d_int_data(table(0), {{1200, 1500}});
        discrete->set_2d_int_data(table(5), {{3, 7}});
        discrete->set_2d_int_data(table(4), {{DEV_VOLTAGE_OPTION_POWER_ON}});
        DEV_POWER_SUPPLY_DESC* continuous = add_supply(body, 1);
        continuous->set_2d_int_data(table(2), {{800, 1000}});
        // 950 is not in the table above, so an answer of 950 can only come from this item.
        continuous->set_int_data(static_cast<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(0), 950);
        DEV_POWER_SUPPLY_DESC* both = add_supply(body, 2);
        both->set_2d_int_data(table(0), {{1800}});
        both->set_2d_int_data(table(2), {{1700}});
        DEV_POWER_SUPPLY_DESC* neither = add_supply(body, 3);
        neither->set_string_data(static_cast<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM>(0), "Core supply");
        m_info = new DEV_PART_INFO(body);
    }
    void TearDown() override { delete m_info; }
    // The casts check nothing, which lets the tests build numbers out of range such as s(73) and
    // r(145).
    static DEV_POWER_SUPPLY_ENUM s(int n) { return static_cast<DEV_POWER_SUPPLY_ENUM>(n); }
    static DEV_POWER_REGION_ENUM r(int n) { return static_cast<DEV_POWER_REGION_ENUM>(n); }
    DEV_PART_INFO* m_info = nullptr;
};

TEST_F(SupplyQuestions, VoltagesAndRegions) {
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage(m_info, s(0), r(3)), 1200);
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage(m_info, s(0), r(7)), 1200);
    // Once a supply lists regions, region 0 is no longer accepted by default: only 3 and 7 are.
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_voltage(m_info, s(0), r(0)); }), "power_region_found");
    // A supply without region data is fed by region 0 alone.
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage(m_info, s(1), r(0)), 950);
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_voltage(m_info, s(1), r(4)); }), "power_region_found");
    EXPECT_TRUE(DEV_VOLTAGE_INFO::power_region_is_valid(m_info, s(1), r(0)));
    EXPECT_FALSE(DEV_VOLTAGE_INFO::power_region_is_valid(m_info, s(1), r(1)));
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(m_info, s(1)),
              DEV_VOLTAGE_INFO::REGION_VECTOR(1, r(0)));
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(m_info, s(0)),
              (DEV_VOLTAGE_INFO::REGION_VECTOR{r(3), r(7)}));
    // Supply 2 has both kinds of voltage and supply 3 has none, so the exclusive or is false for
    // each. Neither lists regions, so region 0 is valid and cannot be the cause.
    for (int supply : {2, 3})
        EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_voltage(m_info, s(supply), r(0)); }),
                  "has_discrete_voltages ^ has_continuous_voltages");
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_voltage(m_info, s(73), r(0)); }),
              "power_supply >= DEV_POWER_SUPPLY_BEGIN && power_supply < DEV_POWER_SUPPLY_END");
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_voltage(m_info, s(0), r(145)); }),
              "power_region >= DEV_POWER_REGION_BEGIN && power_region < DEV_POWER_REGION_END");
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_voltage(nullptr, s(0), r(0)); }), "part_info_db");
    // 9 is within the enumeration but was not added to this part, so it passes the range check
    // that stops 73 and fails with a message of its own.
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_voltage(m_info, s(9), r(0)); }),
              std::string("Power supply is not valid for part: ") + astr_get_user_string(s(9)));
}

TEST_F(SupplyQuestions, ValidVoltagesOptionsAndNames) {
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(m_info, s(0)),
              (DEV_VOLTAGE_INFO::INT_VECTOR{1200, 1500}));
    // Supply 2 is answered here although get_voltage refuses it: the list comes from the discrete
    // table alone, and 1700 does not appear.
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(m_info, s(2)), DEV_VOLTAGE_INFO::INT_VECTOR{1800});
    EXPECT_TRUE(DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(m_info, s(9)).empty());
    // A supply the part lacks gives an empty list, but one that is present without a discrete
    // table raises an error.
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(m_info, s(1)); }),
              "this->is_valid_2d_int_enum(key)");
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage_option(m_info, s(0)), DEV_VOLTAGE_OPTION_POWER_ON);
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_voltage_option(m_info, s(1)), DEV_VOLTAGE_OPTION_INVALID);
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_supply_user_string(m_info, s(3)), "Core supply");
    // Without a display name the debug string stands in.
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_supply_user_string(m_info, s(0)), astr_get_debug_string(s(0)));
    // Being valid means being present: supply 3 has no voltages at all.
    EXPECT_TRUE(DEV_VOLTAGE_INFO::power_supply_is_valid(m_info, s(3)));
    EXPECT_FALSE(DEV_VOLTAGE_INFO::power_supply_is_valid(m_info, s(4)));
}

TEST(VoltageQuestions, UninitialisedPartInformation) {
    DEV_PART_INFO empty;
    const auto s0 = static_cast<DEV_POWER_SUPPLY_ENUM>(0);
    // The regions question falls back to the first region even without a body, while the three
    // questions after it require an initialised object.
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(&empty, s0),
              DEV_VOLTAGE_INFO::REGION_VECTOR(1, DEV_POWER_REGION_BEGIN));
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::power_supply_is_valid(&empty, s0); }), "is_initialized()");
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_voltage_option(&empty, s0); }), "is_initialized()");
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(&empty, s0); }),
              "is_initialized()");
}

TEST(VoltageQuestions, SuppliesOfElements) {
    DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY();
    DEV_BASIC_INFO basic(body);
    const auto element = [](int e) { return static_cast<DEV_ELEMENT_ENUM>(e); };
    const auto kind = static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0);
    // Element 3 with a table, element 4 without one; element 5 has none.
    DEV_ELEMENT_DESC_BODY* with_table = new DEV_ELEMENT_DESC_BODY();
    with_table->set_int_data(kind, 3);
    // Each row pairs a supply with its region: supply 4 with region 0, supply 1 with region 9. The
    // supplies come back in row order, 4 before 1, not sorted.
    with_table->set_2d_int_data(static_cast<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(32), {{4, 0}, {1, 9}});
    body->add_element(new DEV_ELEMENT_DESC(with_table));
    DEV_ELEMENT_DESC_BODY* without = new DEV_ELEMENT_DESC_BODY();
    without->set_int_data(kind, 4);
    body->add_element(new DEV_ELEMENT_DESC(without));
    const auto s = [](int n) { return static_cast<DEV_POWER_SUPPLY_ENUM>(n); };
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_supplies_of_element(&basic, element(3)),
              (DEV_VOLTAGE_INFO::SUPPLY_VECTOR{s(4), s(1)}));
    // An element described without a table and one not described at all both give an empty list.
    EXPECT_TRUE(DEV_VOLTAGE_INFO::get_power_supplies_of_element(&basic, element(4)).empty());
    EXPECT_TRUE(DEV_VOLTAGE_INFO::get_power_supplies_of_element(&basic, element(5)).empty());
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_region_of_element(&basic, element(3), s(1)), 9);
    // A supply fed by region 0 and one the table does not list look alike.
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_region_of_element(&basic, element(3), s(4)), 0);
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_region_of_element(&basic, element(3), s(7)), 0);
    EXPECT_EQ(DEV_VOLTAGE_INFO::get_power_region_of_element(&basic, element(5), s(1)), 0);
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_power_supplies_of_element(nullptr, element(3)); }), "basic_info");
    // 1801 is out of range and raises, unlike element 5, which is merely absent.
    EXPECT_EQ(error_of([&] { DEV_VOLTAGE_INFO::get_power_supplies_of_element(&basic, element(1801)); }),
              "element > DEV_ELEMENT_INVALID && element < DEV_ELEMENT_GENERIC");
}

}  // namespace
