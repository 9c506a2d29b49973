// Voltages: the millivolt table (generated from the registry) and the
// questions about the power supplies of a part.
#include "dev_voltage_info.h"

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_voltage_to_mv_auto.h"
#include "diagpost.h"

namespace {

const char k_source[] = "ddb/dev/dev_voltage_info";

// Ends the question with an internal error. Callers rely on it not returning: they use a pointer
// or index right after the check, with no return of their own. The line number is taken here and
// is the same for every caller, so the text is what tells the checks apart.
[[noreturn]] void voltage_error(const char* text) { MSG_INTERNAL_ERROR::report(text, "DEV", k_source, __LINE__); }

// The items of a supply's data that voltages are read from.
const auto k_discrete_voltages = static_cast<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(0);
// These numbers are positions in the key enumerations and must move with them, or another item
// would be read. Each value kind has its own enumeration, which is why 0 stands for a 2D item, an
// integer item and a string item at once.
const auto k_continuous_voltages = static_cast<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(2);
const auto k_voltage_option = static_cast<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(4);
const auto k_power_regions = static_cast<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(5);
const auto k_continuous_voltage = static_cast<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(0);
const auto k_display_name = static_cast<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM>(0);

// The range is half open: the end value is a bound and not a supply.
bool supply_in_range(DEV_POWER_SUPPLY_ENUM s) { return s >= DEV_POWER_SUPPLY_BEGIN && s < DEV_POWER_SUPPLY_END; }

void check_supply(DEV_POWER_SUPPLY_ENUM s) {
    if (!supply_in_range(s)) voltage_error("power_supply >= DEV_POWER_SUPPLY_BEGIN && power_supply < DEV_POWER_SUPPLY_END");
}

// Region 0 is accepted and 145, the end value, is refused.
void check_region(DEV_POWER_REGION_ENUM r) {
    if (r < DEV_POWER_REGION_BEGIN || r >= DEV_POWER_REGION_END)
        voltage_error("power_region >= DEV_POWER_REGION_BEGIN && power_region < DEV_POWER_REGION_END");
}

// Turns a supply the part does not have into an internal error, so that callers may use the result
// without a null check. The descriptor still belongs to the part information.
DEV_POWER_SUPPLY_DESC* supply_desc(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM s) {
    DEV_POWER_SUPPLY_DESC* desc = part_info->get_power_supply_desc(s);
    if (desc == nullptr) voltage_error("power_supply_desc");
    return desc;
}

// The regions a supply feeds: row 0 of its region item, or region 0 alone
// when it has none.
DEV_VOLTAGE_INFO::REGION_VECTOR regions_of(const DEV_POWER_SUPPLY_DESC* desc) {
    // Starts as the answer for a supply without a region item: one entry, region 0.
    DEV_VOLTAGE_INFO::REGION_VECTOR result(1, DEV_POWER_REGION_BEGIN);
    if (!desc->is_valid_2d_int_enum(k_power_regions)) return result;
    const DEV_TYPED_INT_2D_VECTOR& data = desc->get_2d_int_data(k_power_regions);
    // An item that is present but has no rows is an error, unlike an absent item.
    if (data.empty()) voltage_error("data.size() > 0");
    // The default entry goes before row 0 is copied, so region 0 is in the result just when the
    // row lists it. A row of {3, 7} gives regions 3 and 7, and a question about region 0 then
    // fails.
    result.clear();
    for (int r : data[0]) result.push_back(static_cast<DEV_POWER_REGION_ENUM>(r));
    return result;
}

// The power-supply table of an element: rows of (supply, region); null when
// the element has no descriptor or no table.
const DEV_INT_2D_VECTOR* element_supply_table(const DEV_BASIC_INFO* basic_info, DEV_ELEMENT_ENUM element) {
    // Missing basic data is a caller's error, while an element without a descriptor or table is a
    // normal case that returns null.
    if (basic_info == nullptr) voltage_error("basic_info");
    const DEV_ELEMENT_DESC* desc = basic_info->get_element_by_enum(element);
    if (desc == nullptr || desc->get_body() == nullptr) return nullptr;
    const auto key = static_cast<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(32);
    if (!desc->get_body()->is_valid_2d_int_enum(key)) return nullptr;
    // Points into the element's own data. Callers read it in place and do not free it.
    return &desc->get_body()->get_2d_int_data(key);
}

// Steps 2 to 5 of the voltage of a supply.
int voltage_of(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM s, DEV_POWER_REGION_ENUM region) {
    const DEV_POWER_SUPPLY_DESC* desc = supply_desc(part_info, s);
    bool found = false;
    // The region does not change the value returned below. It is a condition: the supply has to
    // feed it, or the question ends in an error.
    for (DEV_POWER_REGION_ENUM r : regions_of(desc)) found = found || r == region;
    if (!found) voltage_error("power_region_found");
    const bool has_discrete_voltages = desc->is_valid_2d_int_enum(k_discrete_voltages);
    const bool has_continuous_voltages = desc->is_valid_2d_int_enum(k_continuous_voltages);
    // Exactly one of the two items must be present. Having both or neither is an error.
    if (!(has_discrete_voltages ^ has_continuous_voltages))
        voltage_error("has_discrete_voltages ^ has_continuous_voltages");
    // For a continuous supply the 2D item just marks the kind, and the voltage itself is the
    // separate integer item.
    if (has_continuous_voltages) return desc->get_int_data(k_continuous_voltage);
    const DEV_TYPED_INT_2D_VECTOR& data = desc->get_2d_int_data(k_discrete_voltages);
    if (data.empty() || data[0].empty()) voltage_error("data.size() > 0");
    // The first value of row 0 is the supply's voltage: a row of {900, 950} answers 900. The full
    // row is given by get_valid_voltages_of_power_supply.
    return data[0][0];
}

// The part information of a part for the length of one question; freed on
// every way out (the facade's destructor).
class TEMPORARY_PART_INFO {
public:
    // Loads the data in the constructor and raises an error if that fails, so code after the
    // declaration can use the information without checking it again.
    explicit TEMPORARY_PART_INFO(DEV_PART_ENUM part) {
        if (!m_info.load_data(nullptr, part)) voltage_error("part_info_loaded");
        // Reported under the part information's source name, not this file's.
        if (!m_info.is_initialized()) MSG_INTERNAL_ERROR::report("is_initialized()", "DEV", "ddb/dev/dev_part_info", __LINE__);
    }
    // The pointer is good for as long as this object lives, so results must be copied out before
    // it goes.
    DEV_PART_INFO* get() { return &m_info; }

private:
    DEV_PART_INFO m_info;
};

}  // namespace

int dev_voltage_enum_to_mv(DEV_VOLTAGE_ENUM voltage) {
    const int v = static_cast<int>(voltage);
    // The value is used directly as the table index, so it is checked first. The count itself is a
    // valid index, and 0, the invalid voltage, is refused.
    if (v <= 0 || v > k_dev_voltage_count)
        voltage_error("enum_type > DEV_VOLTAGE_INVALID && enum_type < DEV_VOLTAGE_GENERIC");
    return k_dev_voltage_to_mv[v];
}

DEV_VOLTAGE_ENUM dev_mv_to_voltage_enum(int millivolts) {
    // Searches from 1 because index 0 is not a voltage. If two entries had the same millivolts,
    // the lower enumeration value would be returned.
    for (int v = 1; v <= k_dev_voltage_count; ++v)
        if (k_dev_voltage_to_mv[v] == millivolts) return static_cast<DEV_VOLTAGE_ENUM>(v);
    voltage_error("Unsupported DEV_VOLTAGE_ENUM value");
}

int DEV_VOLTAGE_INFO::voltage_enum_to_mv(DEV_VOLTAGE_ENUM voltage) { return dev_voltage_enum_to_mv(voltage); }

DEV_VOLTAGE_ENUM DEV_VOLTAGE_INFO::voltage_mv_to_enum(int millivolts) { return dev_mv_to_voltage_enum(millivolts); }

// Same search as dev_mv_to_voltage_enum, but a miss is an answer here and an error there. Ask this
// first when the millivolts may not be in the table.
bool DEV_VOLTAGE_INFO::voltage_mv_has_enum(int millivolts) {
    for (int v = 1; v <= k_dev_voltage_count; ++v)
        if (k_dev_voltage_to_mv[v] == millivolts) return true;
    return false;
}

int DEV_VOLTAGE_INFO::get_voltage(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply,
                                  DEV_POWER_REGION_ENUM power_region) {
    // Arguments are checked before the part information is touched, so a bad supply or region is
    // reported as such and not as a missing descriptor.
    check_supply(power_supply);
    check_region(power_region);
    if (part_info == nullptr) voltage_error("part_info_db");
    return voltage_of(part_info, power_supply, power_region);
}

int DEV_VOLTAGE_INFO::get_voltage_for_migration_device(DEV_PART_ENUM part, DEV_POWER_SUPPLY_ENUM power_supply,
                                                       DEV_POWER_REGION_ENUM power_region, unsigned) {
    check_supply(power_supply);
    check_region(power_region);
    // Loads the other part's information for this one call, after the argument checks, so a bad
    // argument costs no load. The last parameter is ignored.
    TEMPORARY_PART_INFO info(part);
    return voltage_of(info.get(), power_supply, power_region);
}

DEV_VOLTAGE_OPTION_ENUM DEV_VOLTAGE_INFO::get_voltage_option(DEV_PART_INFO* part_info,
                                                             DEV_POWER_SUPPLY_ENUM power_supply) {
    check_supply(power_supply);
    if (part_info == nullptr) voltage_error("part_info_db");
    if (!part_info->is_initialized()) voltage_error("is_initialized()");
    const DEV_POWER_SUPPLY_DESC* desc = supply_desc(part_info, power_supply);
    // A supply without the item, or with an empty one, has no option and gets the invalid value.
    // An unknown supply has already ended in an error above.
    if (!desc->is_valid_2d_int_enum(k_voltage_option)) return DEV_VOLTAGE_OPTION_INVALID;
    const DEV_TYPED_INT_2D_VECTOR& data = desc->get_2d_int_data(k_voltage_option);
    if (data.empty() || data[0].empty()) return DEV_VOLTAGE_OPTION_INVALID;
    return static_cast<DEV_VOLTAGE_OPTION_ENUM>(data[0][0]);
}

DEV_VOLTAGE_INFO::REGION_VECTOR DEV_VOLTAGE_INFO::get_power_regions_of_power_supply(
    DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply) {
    if (part_info == nullptr) voltage_error("part_info_db");
    // Without loaded data the answer is region 0 alone, the same as for a supply with no region
    // item.
    if (!part_info->is_initialized()) return REGION_VECTOR(1, DEV_POWER_REGION_BEGIN);
    return regions_of(supply_desc(part_info, power_supply));
}

DEV_VOLTAGE_INFO::SUPPLY_VECTOR DEV_VOLTAGE_INFO::get_power_supplies_of_element(const DEV_BASIC_INFO* basic_info,
                                                                               DEV_ELEMENT_ENUM element) {
    SUPPLY_VECTOR result;
    const DEV_INT_2D_VECTOR* table = element_supply_table(basic_info, element);
    if (table == nullptr) return result;
    // Keeps the table's order and its repeats: rows {4, 0}, {4, 2}, {9, 1} give supplies 4, 4, 9.
    // Callers who need each supply once must drop the repeats.
    for (const DEV_INT_VECTOR& row : *table)
        if (!row.empty()) result.push_back(static_cast<DEV_POWER_SUPPLY_ENUM>(row[0]));
    return result;
}

DEV_POWER_REGION_ENUM DEV_VOLTAGE_INFO::get_power_region_of_element(const DEV_BASIC_INFO* basic_info,
                                                                   DEV_ELEMENT_ENUM element,
                                                                   DEV_POWER_SUPPLY_ENUM power_supply) {
    const DEV_INT_2D_VECTOR* table = element_supply_table(basic_info, element);
    if (table == nullptr) return DEV_POWER_REGION_BEGIN;
    // The first row of the supply that has a region wins: with rows {4, 0}, {4, 2}, {9, 1}, supply
    // 4 gives 0 and supply 9 gives 1. A supply not in the table also gives region 0, so that
    // result does not prove a row exists.
    for (const DEV_INT_VECTOR& row : *table)
        if (row.size() > 1 && row[0] == power_supply) return static_cast<DEV_POWER_REGION_ENUM>(row[1]);
    return DEV_POWER_REGION_BEGIN;
}

std::string DEV_VOLTAGE_INFO::get_power_supply_user_string(DEV_PART_INFO* part_info,
                                                           DEV_POWER_SUPPLY_ENUM power_supply) {
    if (part_info == nullptr) voltage_error("part_info");
    if (!part_info->is_initialized()) voltage_error("is_initialized()");
    const DEV_POWER_SUPPLY_DESC* desc = part_info->get_power_supply_desc(power_supply);
    // The display name from the part's data is preferred, and the enumeration's own name is used
    // when there is none.
    if (desc->is_valid_string_enum(k_display_name)) {
        const DEV_STRING& name = desc->get_string_data(k_display_name);
        return std::string(name.data(), name.size());
    }
    return astr_get_debug_string(power_supply);
}

bool DEV_VOLTAGE_INFO::power_region_is_valid(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply,
                                             DEV_POWER_REGION_ENUM power_region) {
    if (part_info == nullptr) voltage_error("part_info_db");
    check_supply(power_supply);
    // The region's range is not checked, so a value outside it matches nothing and gives false.
    // With part information that is not loaded, region 0 is the one valid region.
    for (DEV_POWER_REGION_ENUM r : get_power_regions_of_power_supply(part_info, power_supply))
        if (r == power_region) return true;
    return false;
}

bool DEV_VOLTAGE_INFO::power_supply_is_valid(DEV_PART_INFO* part_info, DEV_POWER_SUPPLY_ENUM power_supply) {
    check_supply(power_supply);
    if (part_info == nullptr) voltage_error("part_info_db");
    // A supply within the range that this part lacks gives false, and one outside the range is an
    // error.
    return part_info->is_valid_power_supply_enum(power_supply);
}

bool DEV_VOLTAGE_INFO::power_supply_is_valid_for_migration_device(DEV_PART_ENUM part,
                                                                  DEV_POWER_SUPPLY_ENUM power_supply) {
    check_supply(power_supply);
    TEMPORARY_PART_INFO info(part);
    return info.get()->is_valid_power_supply_enum(power_supply);
}

DEV_VOLTAGE_INFO::INT_VECTOR DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(DEV_PART_INFO* part_info,
                                                                                  DEV_POWER_SUPPLY_ENUM supply) {
    if (!supply_in_range(supply)) voltage_error("supply >= DEV_POWER_SUPPLY_BEGIN && supply < DEV_POWER_SUPPLY_END");
    if (part_info == nullptr) voltage_error("part_info");
    // Asked before supply_desc, which would make an error of a supply the part lacks. Here that
    // gives an empty list.
    if (!part_info->is_valid_power_supply_enum(supply)) return INT_VECTOR();
    const DEV_POWER_SUPPLY_DESC* desc = supply_desc(part_info, supply);
    const DEV_TYPED_INT_2D_VECTOR& data = desc->get_2d_int_data(k_discrete_voltages);
    if (data.empty()) return INT_VECTOR();
    // Copies row 0, so the caller's list does not depend on the part information staying loaded.
    return INT_VECTOR(data[0].begin(), data[0].end());
}

DEV_VOLTAGE_INFO::INT_VECTOR DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(DEV_PART_ENUM part,
                                                                                  DEV_POWER_SUPPLY_ENUM supply) {
    if (!supply_in_range(supply)) voltage_error("supply >= DEV_POWER_SUPPLY_BEGIN && supply < DEV_POWER_SUPPLY_END");
    TEMPORARY_PART_INFO info(part);
    // The list is returned by value, so it outlives the temporary part information freed on
    // return.
    return get_valid_voltages_of_power_supply(info.get(), supply);
}
