// DEV_OPERATING_CONDITIONS: the stateless catalogue facade for the operating
// conditions of a part: selectable and default core voltages and
// temperatures, the voltage and temperature of each timing model, and the
// part's slow and fast timing corners (with their cross-checking variants
// and the best-matching corner). Every answer is read anew from the
// catalogue descriptors.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dev_catalogue_enums.h"
#include "heapsvc.h"
#include "vx_export.h"

class DEV_FAMILY_INFO_MGR_BODY;

// The corner kind of get_best_match_timing_model_enum. The underlying type is
// fixed so that any int a caller passes is a value of the type, which the
// function refuses when it is neither kind (without it the type holds only 0
// and 1, and another value would be undefined before the check could see it).
enum dat_timing_models : int { DAT_SLOW_MODEL = 0, DAT_FAST_MODEL = 1 };

class VX_EXPORT DEV_OPERATING_CONDITIONS {
public:
    template <class T>
    using VECTOR = std::vector<T, MEM_STL_ALLOCATOR<T>>;
    using VOLTAGE_VECTOR = VECTOR<DEV_VOLTAGE_ENUM>;
    using TEMPERATURE_VECTOR = VECTOR<int>;
    using CORNER_VECTOR = VECTOR<DEV_TIMING_MODEL_ENUM>;
    using VT_PAIR_VECTOR = VECTOR<std::pair<std::string, std::string>>;

    static constexpr int ROOM_TEMPERATURE = 25;
    static constexpr int DEFAULT_MAX_TEMPERATURE = 85;
    static constexpr int DEFAULT_MIN_TEMPERATURE = 0;
    // The temperature of a timing model that stands for none.
    static constexpr int NO_TEMPERATURE = 2147483647;

    DEV_OPERATING_CONDITIONS();
    DEV_OPERATING_CONDITIONS(const DEV_OPERATING_CONDITIONS&) : DEV_OPERATING_CONDITIONS() {}
    DEV_OPERATING_CONDITIONS& operator=(const DEV_OPERATING_CONDITIONS&) { return *this; }

    DEV_OPERATING_CONDITIONS_ENUM get_operating_conditions_enum(DEV_PART_ENUM part) const;

    // Timing models and their voltage and temperature.
    void get_vt_from_timing_model_enum(DEV_TIMING_MODEL_ENUM model, DEV_VOLTAGE_ENUM* return_voltage,
                                       int* return_temp) const;
    DEV_TIMING_MODEL_ENUM get_timing_model_enum_from_vt(DEV_VOLTAGE_ENUM voltage, int temperature) const;
    DEV_VOLTAGE_ENUM get_voltage_from_timing_model_enum(DEV_TIMING_MODEL_ENUM model) const;
    int get_temperature_from_timing_model_enum(DEV_TIMING_MODEL_ENUM model) const;

    int voltage_enum_to_mv(DEV_VOLTAGE_ENUM voltage) const;
    DEV_VOLTAGE_ENUM voltage_mv_to_enum(int millivolts) const;
    std::string temperature_int_to_str(int temperature) const;
    int temperature_str_to_int(const std::string& text) const;

    // Voltages and temperatures of a part.
    bool has_selectable_core_voltage(DEV_PART_ENUM part) const;
    bool has_selectable_temperature_range(DEV_PART_ENUM part) const;
    DEV_VOLTAGE_ENUM get_default_voltage(DEV_PART_ENUM part) const;
    int get_default_max_temp(DEV_PART_ENUM part) const;
    int get_default_min_temp(DEV_PART_ENUM part) const;
    bool test_voltage_of(DEV_PART_ENUM part, DEV_VOLTAGE_ENUM voltage) const;
    bool test_temp_range_of(DEV_PART_ENUM part, int min_temp, int max_temp) const;
    VOLTAGE_VECTOR get_voltage_list(DEV_PART_ENUM part) const;
    TEMPERATURE_VECTOR get_max_temp_list(DEV_PART_ENUM part) const;
    TEMPERATURE_VECTOR get_min_temp_list(DEV_PART_ENUM part) const;

    // Timing corners.
    DEV_TIMING_MODEL_ENUM get_default_slow_timing_corner(DEV_PART_ENUM part) const;
    DEV_TIMING_MODEL_ENUM get_default_fast_timing_corner(DEV_PART_ENUM part) const;
    DEV_TIMING_MODEL_ENUM get_default_slow_timing_corner_test(DEV_PART_ENUM part) const;
    DEV_TIMING_MODEL_ENUM get_default_fast_timing_corner_test(DEV_PART_ENUM part) const;
    CORNER_VECTOR get_slow_timing_corner_list(DEV_PART_ENUM part) const;
    CORNER_VECTOR get_fast_timing_corner_list(DEV_PART_ENUM part) const;
    CORNER_VECTOR get_slow_timing_corner_list_test(DEV_PART_ENUM part) const;
    CORNER_VECTOR get_fast_timing_corner_list_test(DEV_PART_ENUM part) const;
    bool test_slow_timing_corner_of(DEV_PART_ENUM part, DEV_TIMING_MODEL_ENUM corner) const;
    bool test_fast_timing_corner_of(DEV_PART_ENUM part, DEV_TIMING_MODEL_ENUM corner) const;
    VT_PAIR_VECTOR get_slow_corner_voltage_temperature_pairs(DEV_PART_ENUM part) const;
    VT_PAIR_VECTOR get_fast_corner_voltage_temperature_pairs(DEV_PART_ENUM part) const;
    DEV_TIMING_MODEL_ENUM get_best_match_timing_model_enum(DEV_PART_ENUM part, dat_timing_models model_type,
                                                           DEV_VOLTAGE_ENUM voltage, int temperature) const;

    // What the slow and the fast side read (an implementation detail).
    struct SIDE;

private:
    DEV_TIMING_MODEL_ENUM default_corner(DEV_PART_ENUM part, const SIDE& side, bool cross_check) const;
    CORNER_VECTOR corner_list(DEV_PART_ENUM part, const SIDE& side, bool cross_check) const;
    TEMPERATURE_VECTOR temperature_list(DEV_PART_ENUM part, bool maximum) const;
    VT_PAIR_VECTOR voltage_temperature_pairs(DEV_PART_ENUM part, bool slow) const;
    bool family_requires_corner_list(DEV_PART_ENUM part) const;
    int grade_default(DEV_PART_ENUM part, bool maximum) const;

    DEV_FAMILY_INFO_MGR_BODY* m_body;
};
