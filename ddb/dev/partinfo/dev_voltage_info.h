// The one table between DEV_VOLTAGE_ENUM values and millivolts, and the
// voltage questions about a part's power supplies, answered from its part
// information.
#pragma once

#include <vector>

#include "dev_part_info.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"
#include "heapsvc.h"
#include "vx_export.h"

// The power regions that feed elements from a supply: 0 to 144, 0 a real one.
enum DEV_POWER_REGION_ENUM : int {
    DEV_POWER_REGION_BEGIN = 0,
    DEV_POWER_REGION_END = 145,
};

// Millivolts of a voltage (1 to 34); anything else is an internal error.
VX_EXPORT int dev_voltage_enum_to_mv(DEV_VOLTAGE_ENUM voltage);
// The voltage of exactly these millivolts; any other value is an internal
// error (no rounding).
VX_EXPORT DEV_VOLTAGE_ENUM dev_mv_to_voltage_enum(int millivolts);

class DEV_BASIC_INFO;

class VX_EXPORT DEV_VOLTAGE_INFO {
public:
    using INT_VECTOR = std::vector<int, MEM_STL_ALLOCATOR<int>>;
    using REGION_VECTOR = std::vector<DEV_POWER_REGION_ENUM, MEM_STL_ALLOCATOR<DEV_POWER_REGION_ENUM>>;
    using SUPPLY_VECTOR = std::vector<DEV_POWER_SUPPLY_ENUM, MEM_STL_ALLOCATOR<DEV_POWER_SUPPLY_ENUM>>;

    static int voltage_enum_to_mv(DEV_VOLTAGE_ENUM voltage);
    static DEV_VOLTAGE_ENUM voltage_mv_to_enum(int millivolts);
    static bool voltage_mv_has_enum(int millivolts);

    static int get_voltage(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply,
                           DEV_POWER_REGION_ENUM power_region);
    static int get_voltage_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM power_supply,
                                                DEV_POWER_REGION_ENUM power_region, unsigned unused);
    static DEV_VOLTAGE_OPTION_ENUM get_voltage_option(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply);
    static REGION_VECTOR get_power_regions_of_power_supply(DEV_PART_INFO* part_info,
                                                           DEV_POWER_SUPPLY_ENUM power_supply);
    // The supplies of an element and the region that feeds it from one, from
    // the element's power-supply table in the basic data.
    static SUPPLY_VECTOR get_power_supplies_of_element(const DEV_BASIC_INFO* basic_info, DEV_ELEMENT_ENUM element);
    static DEV_POWER_REGION_ENUM get_power_region_of_element(const DEV_BASIC_INFO* basic_info, DEV_ELEMENT_ENUM element,
                                                             DEV_POWER_SUPPLY_ENUM power_supply);
    static std::string get_power_supply_user_string(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply);
    static bool power_region_is_valid(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply,
                                      DEV_POWER_REGION_ENUM power_region);
    static bool power_supply_is_valid(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply);
    static bool power_supply_is_valid_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM power_supply);
    static INT_VECTOR get_valid_voltages_of_power_supply(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM supply);
    static INT_VECTOR get_valid_voltages_of_power_supply(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM supply);
};
